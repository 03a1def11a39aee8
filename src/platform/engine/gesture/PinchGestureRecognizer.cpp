// Spread measurement of the pinch.
#include "platform/engine/gesture/PinchGestureRecognizer.hpp"

#include <algorithm>
#include <cmath>

namespace brenvale {

namespace {
// Fingers closer than this count as this far apart, so a multiplier is always positive.
constexpr float kMinSpread = 1;
}  // namespace

PinchGestureRecognizer::PinchGestureRecognizer() : GestureRecognizer(2, 2, 0.15f) {
  set_clear_tracked_touches_on_end_or_fail(false);
}

float PinchGestureRecognizer::spread() const {
  // Needs two tracked touches; callers check measurable() first.
  return std::max(kMinSpread, (tracked()[1].position - tracked()[0].position).length());
}

void PinchGestureRecognizer::rebase() {
  if (!measurable()) return;
  // Taken from the anchors, which step() sets just before, so movement in this same update already
  // counts against the threshold.
  start_spread_ = std::max(kMinSpread, (tracked()[1].anchor - tracked()[0].anchor).length());
  last_spread_ = start_spread_;
}

GestureRecognizer::Verdict PinchGestureRecognizer::evaluate() {
  if (!measurable()) return Verdict::Wait;
  // The absolute difference lets both directions begin. At 160 pixels per unit the default 0.15 is
  // 24 pixels, so 400 to 430 begins and 400 to 390 waits.
  const bool passed = std::abs(spread() - start_spread_) >= to_pixels(movement_threshold());
  return passed ? Verdict::Begin : Verdict::Wait;
}

void PinchGestureRecognizer::on_begin() {
  scale_multiplier_ = 1;
  last_spread_ = start_spread_;
}

bool PinchGestureRecognizer::measure() {
  scale_multiplier_ = 1;
  if (!measurable()) return focus_moved();
  const float now = spread();
  // Relative to the last update: 400 to 440 to 484 gives 1.1 twice, 1.21 in all.
  scale_multiplier_ = now / last_spread_;
  const bool changed = now != last_spread_;
  last_spread_ = now;
  return changed || focus_moved();
}

}  // namespace brenvale
