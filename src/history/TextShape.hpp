// The shape of the logo text in a design: the warp shape it is bent into and the spacing of
// its letters. Stored under its own key, "shape", beside the design's other fields; a design
// written before it had one has none, and reads as it drew: the arc or the squeeze as its
// "wrap" field says, the font's own spacing.
#pragma once

#include <string>

#include "platform/core/Json.hpp"
#include "warp/WarpShape.hpp"

namespace brenvale {

struct TextShape {
  // The shape in force. The arc and the squeeze always agree with the design's "wrap"; the
  // circle and the wave are shapes of wrap mode.
  WarpShape warp = WarpShape::Arc;
  // Room between letters, in ems of the text's size.
  float spacing = 0;

  bool operator==(const TextShape&) const = default;

  // {"warp": "circle", "spacing": 0.25}
  nlohmann::json to_json() const;
  // The shape stored under "shape" in design, or, when there is none, the one a design of
  // that "wrap" drew. Throws std::invalid_argument naming the field when "shape" is not such
  // an object (a warp no shape is named, a spacing that is not a finite number).
  static TextShape read(const nlohmann::json& design, bool wrap);
};

}  // namespace brenvale
