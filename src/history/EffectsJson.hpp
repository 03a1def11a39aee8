// The text's effects as the design file stores them, under the design's "effects":
//   {"shadow": {"on": true, "colour": [r, g, b, a], "angle": 315, "distance": 0.08,
//               "softness": 0.5},
//    "glow": {"on", "colour", "size", "strength"}, "outline2": {"on", "colour", "width"},
//    "extrusion": {"on", "colour", "depth", "angle"}}
// An effect left out is off, with its defaults; one given must hold every field with its type.
#pragma once

#include <string>

#include "platform/core/Json.hpp"
#include "platform/engine/text/TextEffects.hpp"

namespace brenvale {

class EffectsJson {
 public:
  static nlohmann::json write(const TextEffects& effects);
  // Throws std::invalid_argument naming the field that is missing or of the wrong type; the
  // numbers are read as they are (DesignLimits puts them right).
  static TextEffects read(const nlohmann::json& j);
  // Empty when every effect's numbers lie in their ranges; else the first fault, naming the
  // effect ("glow size 3 is outside 0.1 to 1").
  static std::string fault(const TextEffects& effects);
};

}  // namespace brenvale
