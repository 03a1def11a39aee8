// Colours as people type them: "#RGB" or "#RRGGBB" (the "#" may be left out, digits in either
// case, spaces around them ignored). Opaque only: there are no alpha digits. Anything else is
// refused with a line that says what is wrong, for the entry to show as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.hpp"

namespace brenvale {

class HexColour {
 public:
  // A colour, or the reason the text is not one.
  struct Parsed {
    std::optional<Color> colour;
    std::string error;
  };

  static Parsed parse(std::string_view text);
  // "#RRGGBB" in capitals, each channel clamped to [0, 1] and rounded; alpha is left out.
  static std::string format(Color c);
};

}  // namespace brenvale
