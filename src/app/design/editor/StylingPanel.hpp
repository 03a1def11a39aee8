// The styling step's panel: a row of four tabs (colour, warp, layout presets and effects) whose
// drop-downs open downwards over the font row below them; closed, a drop-down is scaled flat.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class StylingPanel {
 public:
  static Node& build(Node& canvas, EditorParts& parts);

 private:
  // A tab of the row with its title, the mode it shows and the arrow that turns when it opens.
  static Node& header(Node& panel, const char* name, const char* title, float x);
  // A drop-down under the tab row: open at vertical scale 1, closed at 0.
  static Node& drop(Node& panel, const char* name, float height);
  static void build_colour_switch(Node& colours, EditorParts& parts);
};

}  // namespace brenvale
