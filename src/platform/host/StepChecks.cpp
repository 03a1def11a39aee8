// Checks of a driver step's fields.
#include "platform/host/StepChecks.hpp"

#include <sstream>
#include <utility>

#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/host/HeadlessDriver.hpp"

namespace brenvale {

// Both bounds are allowed, and a NaN fails the comparisons and is refused. The fallback is min, so
// a caller can carry on with a value in range and look at refusal() later.
double StepChecks::number(const ScriptStep::Given<double>& v, const std::string& what, double min,
                          double max) {
  if (v.fits && v.value >= min && v.value <= max) return v.value;
  refuse(what + " must be a number from " + shown(min) + " to " + shown(max));
  return min;
}

int StepChecks::whole_number(const ScriptStep::Given<std::uint64_t>& v, const std::string& what,
                             int max) {
  // Compared as 64-bit before the cast, so a huge value is refused, not wrapped into a small int.
  // max must not be negative, or the cast would turn it into a huge limit.
  if (v.fits && v.value <= static_cast<std::uint64_t>(max)) return static_cast<int>(v.value);
  refuse(what + " must be a whole number from 0 to " + std::to_string(max));
  return 0;
}

Vec2 StepChecks::point(const ScriptStep::Point& p, const char* key) {
  const std::string what = std::string("\"") + key + "\"";
  if (!p.fits) {
    refuse(what + " must be [x, y]");
    return {};
  }
  const double limit = HeadlessDriver::kMaxCoordinate;
  const auto coordinate = [&](double v, const char* axis) {
    // The coordinate is marked as given and fitting, which leaves number only the range to check.
    return static_cast<float>(number({v, true, true}, what + " " + axis, -limit, limit));
  };
  const float x = coordinate(p.value[0], "x");
  return {x, coordinate(p.value[1], "y")};
}

int StepChecks::gesture_frames(const ScriptStep::Gesture& g) {
  // Only an absent "seconds" takes the default; one that is null or of the wrong type counts as
  // given and is refused.
  const double seconds =
      g.seconds.given ? number(g.seconds, "\"seconds\"", 0, HeadlessDriver::kMaxSeconds) : 0.5;
  return GestureScript::frames_for(seconds);
}

const std::string& StepChecks::file_name(const ScriptStep::Given<std::string>& v,
                                         const std::string& kind) {
  if (!v.fits || v.value.empty() || v.value.find('\0') != std::string::npos)
    refuse("\"" + kind + "\" must be a file name, without NUL bytes");
  // The reference is into v, even after a refusal, so v must outlive its use.
  return v.value;
}

void StepChecks::refuse(std::string why) {
  if (refusal_.empty()) refusal_ = std::move(why);
}

std::string StepChecks::shown(double value) {
  // The stream's default six significant digits keep 0.01 as it is but show 1000000 as 1e+06.
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace brenvale
