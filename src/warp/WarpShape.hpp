// The shapes the logo text can be bent into, and their names as the WARP drop-down, the
// design file and `brenvale make --warp` write them. The arc and the squeeze are the warp
// engine's two modes; the circle and the wave are shapes of its wrap mode beside the arc.
#pragma once

#include <optional>
#include <string_view>

namespace brenvale {

enum class WarpShape { Arc, Squeeze, Circle, Wave };

// "arc", "squeeze", "circle", "wave".
const char* warp_shape_name(WarpShape shape);
// The shape of that name (as warp_shape_name gives it); empty for any other.
std::optional<WarpShape> warp_shape_named(std::string_view name);

}  // namespace brenvale
