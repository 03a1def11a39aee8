// The press's timing and the movement allowed before it.
#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"

namespace brenvale {

namespace {
// Frame times are sums of steps; this absorbs their rounding.
constexpr double kTimeSlack = 1e-9;
}  // namespace

PressDragGestureRecognizer::PressDragGestureRecognizer() : GestureRecognizer(1, 1, 0.35f) {}

GestureRecognizer::Verdict PressDragGestureRecognizer::evaluate() {
  if (largest_travel() > to_pixels(movement_threshold())) return Verdict::Fail;
  const bool held = now() - tracked()[0].down_time + kTimeSlack >= minimum_duration_;
  return held ? Verdict::Begin : Verdict::Wait;
}

}  // namespace brenvale
