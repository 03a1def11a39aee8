// The styling step's panel: the colour and warp drop-downs under their headers and the font
// row. A drop-down opens downwards over what is below it; closed, it is scaled flat.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class StylingPanel {
 public:
  static Node& build(Node& canvas, EditorParts& parts);

 private:
  // A header row with its title, the mode it shows and the arrow that turns when it opens.
  static Node& header(Node& panel, const char* name, const char* title, float y);
  // The drop-down under a header: open at vertical scale 1, closed at 0.
  static Node& drop(Node& panel, const char* name, Node& header, float height);
  static void build_colour_switch(Node& colours, EditorParts& parts);
  static void build_fonts(Node& panel, EditorParts& parts);
};

}  // namespace brenvale
