// The twist: two fingers turning about each other. It begins once the line between them has
// turned by the angle threshold and a finger has moved by the movement threshold; each report
// then carries the angle turned since the last report.
#pragma once

#include "platform/engine/gesture/GestureRecognizer.hpp"

namespace brenvale {

class TwistGestureRecognizer : public GestureRecognizer {
 public:
  // One to two touches; angle threshold 0.05 rad; movement threshold 0.01 units. It measures
  // only while two fingers are down; with one left it goes on (reporting its focus) until
  // that one lifts too, and a second finger landing meanwhile picks the measurement up again.
  TwistGestureRecognizer();

  // Radians turned since the previous report, counter-clockwise positive (y up); 0 at Began,
  // Ended and the like. From Began on, the Executing deltas add up to the angle turned since
  // the measurement started, threshold included.
  float rotation_delta() const { return rotation_delta_; }

  void set_angle_threshold(float radians) { angle_threshold_ = radians; }
  float angle_threshold() const { return angle_threshold_; }

 private:
  void rebase() override;
  Verdict evaluate() override;
  void on_begin() override;
  bool measure() override;
  void clear_values() override { rotation_delta_ = 0; }

  bool measurable() const { return tracked().size() >= 2; }
  float angle() const;

  float rotation_delta_ = 0;
  float angle_threshold_ = 0.05f;
  float start_angle_ = 0;
  float last_angle_ = 0;
};

}  // namespace brenvale
