// Angle measurement of the twist.
#include "platform/engine/gesture/TwistGestureRecognizer.hpp"

#include <cmath>
#include <numbers>

namespace brenvale {

namespace {

// Tracks the direction of the line from the first tracked finger to the second, and turns its
// change into a begin decision and per-update deltas. rebase() stores the starting angle,
// evaluate() compares against it, and measure() moves last_angle_ along.
float direction(Vec2 from, Vec2 to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

// The shortest turn from one direction to another, in (-pi, pi].
float turn(float from, float to) {
  constexpr float pi = std::numbers::pi_v<float>;
  // Handles the wrap at pi: from 3.1 to -3.1 the difference is -6.2, which becomes a turn of about
  // 0.08.
  float d = std::remainder(to - from, 2 * pi);
  return d <= -pi ? d + 2 * pi : d;
}

}  // namespace

TwistGestureRecognizer::TwistGestureRecognizer() : GestureRecognizer(1, 2, 0.01f) {}

float TwistGestureRecognizer::angle() const {
  return direction(tracked()[0].position, tracked()[1].position);
}

void TwistGestureRecognizer::rebase() {
  if (!measurable()) return;
  start_angle_ = direction(tracked()[0].anchor, tracked()[1].anchor);
  last_angle_ = start_angle_;
}

GestureRecognizer::Verdict TwistGestureRecognizer::evaluate() {
  if (!measurable()) return Verdict::Wait;
  const bool turned = std::abs(turn(start_angle_, angle())) >= angle_threshold_;
  const bool moved = largest_travel() >= to_pixels(movement_threshold());
  return turned && moved ? Verdict::Begin : Verdict::Wait;
}

void TwistGestureRecognizer::on_begin() {
  rotation_delta_ = 0;
  last_angle_ = start_angle_;
}

bool TwistGestureRecognizer::measure() {
  rotation_delta_ = 0;
  // With one finger left there is no line to measure, so only a moved focus is worth a report.
  if (!measurable()) return focus_moved();
  const float now = angle();
  rotation_delta_ = turn(last_angle_, now);
  last_angle_ = now;
  return rotation_delta_ != 0 || focus_moved();
}

}  // namespace brenvale
