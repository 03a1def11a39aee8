// Frame time, driven by the host: real time in the window, a fixed step in the driver and
// in tests. Frame time stands still while the app is paused.
#pragma once

#include <cstdint>

namespace brenvale {

class Clock {
 public:
  static constexpr double kDefaultStep = 1.0 / 60.0;

  // Seconds of frame time since the start.
  double time() const { return time_; }
  // Seconds the last frame lasted (0 while paused).
  double delta() const { return delta_; }
  // Number of the current frame, from 0.
  std::uint64_t frame() const { return frame_; }
  bool paused() const { return paused_; }

  void set_paused(bool paused) { paused_ = paused; }
  // Ends the current frame: the next one starts dt seconds later.
  void advance(double dt);

 private:
  double time_ = 0;
  double delta_ = 0;
  std::uint64_t frame_ = 0;
  bool paused_ = false;
};

}  // namespace brenvale
