// The mouse wheel as two fingers about the cursor. The first notch puts them down; each notch
// spreads them further (or turns them, for a twist) over a few frames; they lift once no notch
// has come for a moment. A run of notches is thus one pinch, one step to undo, and no notch is
// lost while the fingers are still moving.
#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/input/Touch.hpp"

namespace brenvale {

class WheelGesture {
 public:
  static constexpr int kFingerA = 101, kFingerB = 102;
  static constexpr float kSpread = 400;        // the fingers' distance as they come down
  static constexpr float kScaleANotch = 1.1f;  // a notch spreads them by 10 %
  static constexpr float kDegreesANotch = 8;
  static constexpr int kFramesToFollow = 4;  // a notch's move is spread over this many frames
  static constexpr int kIdleFramesToLift = 12;

  // amount: notches, positive away from the person; twist turns instead of spreading. A run
  // keeps the centre of its first notch.
  void notch(Vec2 cursor, float amount, bool twist);
  // The touches of this frame, to post before the engine runs it.
  std::vector<InputEvent> frame();
  bool down() const { return down_; }

 private:
  std::vector<InputEvent> fingers(InputEvent::Kind kind) const;

  bool down_ = false;
  bool coming_down_ = false;
  Vec2 centre_;
  float spread_ = kSpread, target_spread_ = kSpread;
  float degrees_ = 0, target_degrees_ = 0;
  int frames_left_ = 0;  // to reach the targets
  int idle_frames_ = 0;
};

}  // namespace brenvale
