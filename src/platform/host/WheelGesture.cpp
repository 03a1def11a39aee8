/*
 * Turns wheel notches into the touches of two fingers, held opposite each other about a fixed
 * centre. Notches only move the target spread and angle; the per-frame call then puts the fingers
 * down, eases them towards the targets, and lifts them after enough idle frames. It has to be
 * called once a frame, since its counters are counts of calls.
 */
#include "platform/host/WheelGesture.hpp"

#include <algorithm>
#include <cmath>

namespace brenvale {

namespace {
// However long a run of notches, the fingers stay a sensible distance apart.
constexpr float kNarrowest = WheelGesture::kSpread / 20;
constexpr float kWidest = WheelGesture::kSpread * 20;
}  // namespace

void WheelGesture::notch(Vec2 cursor, float amount, bool twist) {
  if (amount == 0) return;
  if (!down_ && !coming_down_) {
    coming_down_ = true;
    centre_ = cursor;
    spread_ = target_spread_ = kSpread;
    degrees_ = target_degrees_ = 0;
  }
  if (twist) {
    target_degrees_ += amount * kDegreesANotch;
  } else {
    // Notches multiply, so equal ones each way cancel out: two take 400 to 484, and two back
    // return it, unless the clamp to 20 and 8000 cut in.
    target_spread_ =
        std::clamp(target_spread_ * std::pow(kScaleANotch, amount), kNarrowest, kWidest);
  }
  frames_left_ = kFramesToFollow;
  idle_frames_ = 0;
}

std::vector<InputEvent> WheelGesture::frame() {
  if (coming_down_) {
    coming_down_ = false;
    down_ = true;
    return fingers(InputEvent::Kind::TouchDown);
  }
  if (!down_) return {};
  if (frames_left_ > 0) {
    // Dividing by the frames left makes equal steps that end on the target: 400 to 440 goes 410,
    // 420, 430, 440.
    spread_ += (target_spread_ - spread_) / static_cast<float>(frames_left_);
    degrees_ += (target_degrees_ - degrees_) / static_cast<float>(frames_left_);
    --frames_left_;
    return fingers(InputEvent::Kind::TouchMove);
  }
  if (++idle_frames_ < kIdleFramesToLift) return {};
  down_ = false;
  return fingers(InputEvent::Kind::TouchUp);
}

std::vector<InputEvent> WheelGesture::fingers(InputEvent::Kind kind) const {
  const float a = degrees_ * kDeg2Rad;
  const Vec2 arm = Vec2{std::cos(a), std::sin(a)} * (spread_ * 0.5f);
  return {{kind, kFingerA, centre_ - arm}, {kind, kFingerB, centre_ + arm}};
}

}  // namespace brenvale
