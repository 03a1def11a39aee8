// The text's shape as JSON.
#include "history/TextShape.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace brenvale {

namespace {

// Both the key looked up and the name that opens every error.
constexpr const char* kKey = "shape";

// Never returns, which lets the callers go on to use a value right after their check.
[[noreturn]] void refuse(const std::string& why) {
  throw std::invalid_argument(std::string("\"") + kKey + "\" " + why);
}

WarpShape warp_of(const nlohmann::json& shape) {
  if (!shape.contains("warp")) refuse("has no \"warp\"");
  const nlohmann::json& v = shape.at("warp");
  // A "warp" that is no string is treated like an unknown name, so both end in the same refusal
  // rather than the JSON library's own type error.
  const auto named = v.is_string() ? warp_shape_named(v.get<std::string>()) : std::nullopt;
  if (!named) refuse("has a \"warp\" that is none of arc, squeeze, circle, wave");
  return *named;
}

// One a float cannot hold reads as infinite, for the limits to refuse.
float spacing_of(const nlohmann::json& shape) {
  if (!shape.contains("spacing")) refuse("has no \"spacing\"");
  const nlohmann::json& v = shape.at("spacing");
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    refuse("has a \"spacing\" that is not a finite number");
  const double d = v.get<double>();
  const double largest = std::numeric_limits<float>::max();
  if (std::abs(d) > largest) return std::copysign(std::numeric_limits<float>::infinity(), float(d));
  return static_cast<float>(d);
}

}  // namespace

nlohmann::json TextShape::to_json() const {
  return {{"warp", warp_shape_name(warp)}, {"spacing", spacing}};
}

TextShape TextShape::read(const nlohmann::json& design, bool wrap) {
  // This is the only use of wrap: when a shape is stored, its warp is taken without comparing the
  // two.
  if (!design.contains(kKey)) return {wrap ? WarpShape::Arc : WarpShape::Squeeze, 0};
  const nlohmann::json& shape = design.at(kKey);
  if (!shape.is_object()) refuse("is not an object");
  // Braces evaluate from left to right, so with both fields bad the warp is the one reported.
  return {warp_of(shape), spacing_of(shape)};
}

}  // namespace brenvale
