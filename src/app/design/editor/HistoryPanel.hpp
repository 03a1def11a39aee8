// The editor's history buttons, UNDO, REDO and RESET, in a column beside the capture area,
// with the edit history controller on their node; after a design is put back, the font row
// and the preset pages show which font and preset are in force.
#pragma once

namespace brenvale {

class Node;
class Uimanager;
struct EditorParts;

class HistoryPanel {
 public:
  // The column's place among the canvas's children, under the panels and prompts that slide
  // or open over it.
  static void place(Node& canvas);
  // After place, the fonts and presets bound: the buttons relight theirs.
  static void build(Node& canvas, const EditorParts& parts, Uimanager& ui);
};

}  // namespace brenvale
