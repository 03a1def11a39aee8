// The checks of a driver step's fields, each keeping the first refusal in the words the driver
// has always used; a value that is refused reads as its fallback. One per step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/host/ScriptStep.hpp"

namespace brenvale {

class StepChecks {
 public:
  // A number from min to max, or the refusal naming what it is for.
  double number(const ScriptStep::Given<double>& v, const std::string& what, double min,
                double max);
  // A whole number from 0 to max.
  int whole_number(const ScriptStep::Given<std::uint64_t>& v, const std::string& what, int max);
  // A point of x and y within the driver's coordinate limit, either way.
  Vec2 point(const ScriptStep::Point& p, const char* key);
  // The frames a gesture's "seconds" (default half a second) cover.
  int gesture_frames(const ScriptStep::Gesture& g);
  // A file name: not empty, without NUL bytes.
  const std::string& file_name(const ScriptStep::Given<std::string>& v, const std::string& kind);
  // Keeps why as the refusal unless there is one already.
  void refuse(std::string why);
  // The first refusal; empty while every check has passed.
  const std::string& refusal() const { return refusal_; }

  // A number as the driver's messages show it.
  static std::string shown(double value);

 private:
  std::string refusal_;
};

}  // namespace brenvale
