// The one gesture host: recognisers are added to it and removed from it, and it updates them
// once per frame (frame step 3, after the input module) with the touches no widget claimed.
// All calls on the UI thread; handlers run inside update() and may add, remove, enable or
// disable anything.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/engine/gesture/GestureRecognizer.hpp"
#include "platform/engine/input/Touch.hpp"

namespace brenvale {

class Engine;

class GestureHost {
 public:
  using TouchSource = std::function<const std::vector<Touch>&()>;

  // Reads each update's touches from the source and its time from the clock.
  GestureHost(TouchSource touches, const Clock& clock);
  ~GestureHost();
  GestureHost(const GestureHost&) = delete;
  GestureHost& operator=(const GestureHost&) = delete;

  // Makes the engine's host (once per engine): provided as its GestureHost service and
  // updated by a frame hook from the input module's touches.
  static std::shared_ptr<GestureHost> install(Engine& engine);

  // Adds a recogniser (taken from another host if it was in one); it sees touches that go
  // down from the next update on. Adding one already here does nothing.
  void add(std::shared_ptr<GestureRecognizer> recognizer);
  // Removes and resets a recogniser without a report; safe from inside a report.
  void remove(const GestureRecognizer& recognizer);
  bool contains(const GestureRecognizer& recognizer) const;
  // Recognisers added and not removed.
  std::size_t size() const { return recognizers_.size(); }

  // A disabled host reports nothing; disabling resets every recogniser without a report.
  void set_enabled(bool enabled);
  bool enabled() const { return enabled_; }

  // Screen pixels in one distance unit of the recognisers' thresholds (a window host may set
  // its display's dots per inch).
  void set_pixels_per_unit(float pixels) {
    if (pixels > 0) pixels_per_unit_ = pixels;
  }
  float pixels_per_unit() const { return pixels_per_unit_; }

  // Updates every enabled recogniser, in the order they were added, with the touches no widget
  // claimed. Recognisers added during the update are first updated in the next one.
  void update();

 private:
  bool may_begin(const GestureRecognizer& recognizer) const;

  TouchSource touches_;
  const Clock& clock_;
  bool enabled_ = true;
  float pixels_per_unit_ = kDefaultPixelsPerUnit;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::vector<Touch> unclaimed_;  // this update's touches; kept to reuse its storage
};

}  // namespace brenvale
