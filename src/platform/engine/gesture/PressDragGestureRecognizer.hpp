// Press-and-drag: a finger held still for the minimum duration begins the gesture, which then
// follows the finger until it lifts. Moving past the movement threshold first makes it fail.
#pragma once

#include "platform/engine/gesture/GestureRecognizer.hpp"

namespace brenvale {

class PressDragGestureRecognizer : public GestureRecognizer {
 public:
  // One touch; minimum duration 0.6 s; may move 0.35 units before it begins.
  PressDragGestureRecognizer();

  // Seconds of frame time the finger must be down before the gesture begins.
  void set_minimum_duration(double seconds) { minimum_duration_ = seconds; }
  double minimum_duration() const { return minimum_duration_; }

 private:
  void rebase() override {}
  Verdict evaluate() override;
  void on_begin() override {}
  // Executing is reported on every update in which the finger moved.
  bool measure() override { return focus_moved(); }
  void clear_values() override {}

  double minimum_duration_ = 0.6;
};

}  // namespace brenvale
