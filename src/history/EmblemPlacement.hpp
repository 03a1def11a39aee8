// Where the emblem stands in the logo, as a layer of its own: its offset from the place the
// screen design gives it, its size and turn, a tint and whether it is drawn in front of the
// text. Plain data (the design file, the exports read it as it is); the default draws the
// emblem exactly as the design places it. Offsets are fractions of the capture area's side
// (of the saved picture's), x to the right and y upward.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Json.hpp"
#include "platform/core/Math.hpp"

namespace brenvale {

struct EmblemPlacement {
  // The ranges the controls, the gestures and `brenvale make` keep to.
  static constexpr float kSmallestScale = 0.2f;
  static constexpr float kLargestScale = 3;
  static constexpr float kFarthestOffset = 0.5f;  // either way, on either axis
  static constexpr float kLargestTurn = 180;      // degrees, either way

  Vec2 offset;                // from the design's place, in sides of the capture area
  float scale = 1;            // times the design's size
  float turn = 0;             // degrees about the emblem's centre, counter-clockwise
  std::optional<Color> tint;  // none: the picture's own colours; alpha is always 1
  bool in_front = false;      // drawn over the text rather than under it

  friend bool operator==(const EmblemPlacement&, const EmblemPlacement&) = default;

  // turn brought into -180 to 180 (a twist turns without end).
  static float normal_turn(float degrees);

  // {"offset": [x, y], "scale": s, "turn": d, "tint": [r, g, b], "in_front": b}; no "tint"
  // when there is none.
  nlohmann::json to_json() const;
  // Every key but "tint" must be there, each with its type, numbers finite; otherwise empty,
  // error says why.
  // Values are read as they are (DesignLimits puts them within the ranges).
  static std::optional<EmblemPlacement> from_json(const nlohmann::json& j, std::string& error);
};

}  // namespace brenvale
