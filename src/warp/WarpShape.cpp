// Warp shape names.
#include "warp/WarpShape.hpp"

#include <array>
#include <utility>

namespace brenvale {

namespace {

// One table serves both directions, so a name from the first lookup reads back as the same shape
// in the second; a new shape needs a row here.
constexpr std::array<std::pair<WarpShape, const char*>, 4> kNames{{{WarpShape::Arc, "arc"},
                                                                   {WarpShape::Squeeze, "squeeze"},
                                                                   {WarpShape::Circle, "circle"},
                                                                   {WarpShape::Wave, "wave"}}};

}  // namespace

const char* warp_shape_name(WarpShape shape) {
  for (const auto& [s, name] : kNames)
    if (s == shape) return name;
  // Reached only for a value outside the table.
  return "arc";
}

std::optional<WarpShape> warp_shape_named(std::string_view name) {
  // The match is exact, case included: "Arc" finds nothing.
  for (const auto& [s, n] : kNames)
    if (name == n) return s;
  return std::nullopt;
}

}  // namespace brenvale
