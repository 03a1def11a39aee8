// Building blocks the screen design makes its nodes from: panels, labels and buttons in the
// app's look (rounded, gradient-filled, light text on dark).
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;
class TextView;
class ImageView;

class Widgets {
 public:
  // A rounded panel with a vertical gradient on node.
  static ImageView& panel(Node& node, Color top, Color bottom, float radius);
  // A child text view at a position and size (centre anchored).
  static TextView& text(Node& parent, const std::string& name, const std::string& text, float size,
                        Vec2 pos, Vec2 box);
  // A hidden child that rings its parent in color, outset units outside its edge: the mark of
  // the chosen one of a row (a category, a layout, a font, a saved logo).
  static Node& ring(Node& parent, const std::string& name, Color color, float outset = 3);
  // A child button with a gradient face and a label.
  static Node& button(Node& parent, const std::string& name, const std::string& label, Vec2 pos,
                      Vec2 size);
};

}  // namespace brenvale
