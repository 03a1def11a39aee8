// The tag line of a design, as undo and redo keep it and the design file stores it: a second,
// smaller line of text under (or over) the logo text, its font, colour and letter spacing, and
// where the layout last put it in the text's rectangle. An empty text is no tag line.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Json.hpp"
#include "platform/core/Math.hpp"

namespace brenvale {

struct TaglineState {
  std::string text;   // as drawn (capitals); empty: no tag line
  std::string typed;  // the tag line field's text; typing alone is no edit, so never compared
  std::string font;   // the font file's path; empty: the logo text's font
  Color colour{1, 1, 1, 1};
  float spacing = 0;  // between letters, in ems
  // Where the layout put it: its centre in the text rectangle's units, its size and its bend
  // (an arc as the logo text's, 0 flat).
  Vec2 position{0, -74};
  float size = 26;
  float bend = 0;

  static constexpr float kLeastSpacing = -0.2f, kMostSpacing = 1;
  static constexpr float kLeastSize = 8, kMostSize = 80;
  static constexpr float kMostBend = 30;
  // How far from the rectangle's centre a layout may put it.
  static constexpr float kFarthest = 400;

  // Equal in everything but the typed text.
  bool same_design(const TaglineState& other) const;

  nlohmann::json to_json() const;
  // Every field must be there with its type, numbers finite; otherwise empty, error says why.
  static std::optional<TaglineState> from_json(const nlohmann::json& j, std::string& error);
};

}  // namespace brenvale
