// The shape of the logo text in a design: the warp shape it is bent into and the spacing of
// its letters. Stored under its own key, "shape", beside the design's other fields; a design
// written before it had one has none, and reads as it drew: the arc or the squeeze as its
// "wrap" field says, the font's own spacing.
#pragma once

#include <string>

#include "platform/core/Json.hpp"
#include "warp/WarpShape.hpp"

namespace brenvale {

class JsonReader;

struct TextShape {
  // The shape in force. The arc and the squeeze always agree with the design's "wrap"; the
  // circle and the wave are shapes of wrap mode.
  WarpShape warp = WarpShape::Arc;
  // Room between letters, in ems of the text's size.
  float spacing = 0;

  bool operator==(const TextShape&) const = default;

  // {"warp": "circle", "spacing": 0.25}
  nlohmann::json to_json() const;
  // Both fields must be there: a warp a shape is named and a finite spacing.
  void read_json(JsonReader& r);
  // Reads the shape stored under "shape" in r's design into out, or, when there is none, the
  // one a design of that "wrap" drew. Refuses r's record, naming the field, when "shape" is
  // not such an object.
  static void read(JsonReader& r, bool wrap, TextShape& out);

 private:
  static constexpr const char* kKey = "shape";
  static constexpr const char* kNoShape =
      "\"shape\" has a \"warp\" that is none of arc, squeeze, circle, wave";
};

}  // namespace brenvale
