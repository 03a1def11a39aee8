// Colours written as people write them on a command line or in a design tool: "#RRGGBB",
// "#RGB" or the same without the "#". Alpha is not taken: a logo colour is opaque.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.hpp"

namespace brenvale {

class HexColour {
 public:
  // The colour, or none when text is not one of the forms above.
  static std::optional<Color> parse(std::string_view text);
  // What a caller says when parse fails, naming what was given.
  static std::string fault(std::string_view text);
};

}  // namespace brenvale
