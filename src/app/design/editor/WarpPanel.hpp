// The warp panel: the bend, width, height and letter spacing sliders with their value labels,
// and the shapes: the switch between wrap and deform mode (ARC and SQUEEZE) with its knob and
// the lock over the bend slider, and CIRCLE and WAVE beside it; each shape's name is a button
// too, lit while it is in force.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class WarpPanel {
 public:
  static Node& build(Node& parent, EditorParts& parts);
  // A slider row: its title, the slider and its value label; value: the label's text before
  // the controller first writes it.
  static void build_row(Node& panel, const char* name, const char* title, float y, float min,
                        float max, const char* value);

 private:
  static void build_switch(Node& panel);
  // A shape's name as a button, lit by WarpModeLabel.
  static Node& build_shape(Node& panel, const char* name, const char* title, float x, float width);
  static void wire_shapes(Node& panel, Node& controls, EditorParts& parts);
};

}  // namespace brenvale
