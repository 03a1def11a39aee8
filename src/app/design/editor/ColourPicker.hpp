// The colour panel's custom colour card: the hue/saturation/value picker, the targets (the
// text's one colour or its gradient's top and bottom, and the outline), the hex code with its
// message line, the entry's own swatch, and the outline's width. It lies over the swatches;
// the CUSTOM button under them brings it up and takes it away.
#pragma once

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;
struct ColourPanelParts;

class ColourPicker {
 public:
  // Builds the card (closed) and its button in the colour panel; the entry's swatch joins
  // the panel's swatches, so it is bound as they are.
  static Node& build(Node& colours, ColourPanelParts& out);
  // Puts the colour entry on the card and fills its fields; after the swatches are bound.
  static void bind(ColourPanelParts& parts);
  // A hex code's field "Hex" centred at at, with its button "Set" beside it.
  static Node& hex_field(Node& card, Vec2 at);

 private:
  static Node& choice(Node& card, const char* name, const char* label, float x, float width);
  static Node& swatch(Node& card);
  static Node& width_row(Node& card);
  static void build_toggle(Node& colours, Node& card);
};

}  // namespace brenvale
