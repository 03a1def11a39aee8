// The warp panel: the bend, width and height sliders with their value labels, and the
// switch between wrap and deform mode with its knob and the lock over the bend slider.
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
};

}  // namespace brenvale
