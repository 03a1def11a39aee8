// The colour panel: twelve swatches that share one gradient preset, the gradient, one-colour
// and default buttons, and the indicator of which half of a gradient the next tap sets.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class Node;
class ImageView;
struct EditorParts;

struct ColourPanelParts {
  std::vector<Handle<Node>> swatches;
  Handle<Node> gradient, one_colour, default_colour;
  Handle<ImageView> indicator;
  SpritePtr color1, color2;  // the indicator's pictures: top next, bottom next
  Handle<Node> custom;       // the custom colour card, over the swatches
};

class ColourPanel {
 public:
  static Node& build(Node& parent, ColourPanelParts& out);
  // A small picture of a two-band gradient with the top (or bottom) band lit.
  static SpritePtr indicator_picture(bool top);
  // The swatches' colours, in their order (white first, black last).
  static const std::array<Color, 12>& swatch_colours();
};

}  // namespace brenvale
