// The EFFECTS drop-down's layout: a tab for each effect of the logo text (SHADOW, GLOW,
// OUTLINE 2, 3D), and under them the chosen effect's page (its ON/OFF switch and a slider row
// for each of its numbers), with the swatches and the hex code that colour the chosen effect.
// Its controller (EffectsEditor) sits on the drop-down's content, "Effects".
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class EffectsPanel {
 public:
  static Node& build(Node& drop, EditorParts& parts);

 private:
  static void build_tabs(Node& effects);
  static void build_colours(Node& effects);
  static Node& build_page(Node& effects, int kind);
  static void bind(Node& effects, EditorParts& parts);
};

}  // namespace brenvale
