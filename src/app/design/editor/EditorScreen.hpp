// The editor screen as designed: the capture area with the emblem and the logo text, the
// text entry, the preset pages, the colour, font and warp panels, the gesture switches.
#pragma once

#include <string>

namespace brenvale {

class Node;
class Engine;
class Uimanager;
struct EditorParts;

class EditorScreen {
 public:
  // The engine gives the services the design reads its pictures through.
  static void build(Node& root, Engine& engine, const std::string& assets_dir);

 private:
  static void build_top_bar(Node& canvas, EditorParts& parts);
  static void build_box(Node& canvas, EditorParts& parts);
  static void build_tabs(Node& canvas, EditorParts& parts);
  static void build_prompts(Node& canvas, EditorParts& parts);
  static void wire(Node& canvas, EditorParts& parts);
  static void bind_presets(Uimanager& ui, EditorParts& parts);
  static void bind_colours(EditorParts& parts);
  // A dimmed card with a title, an action button and a button that closes it; hidden.
  static Node& offer_panel(Node& canvas, const char* name, const char* title, const char* action);
  static void bind_fonts(EditorParts& parts);
};

}  // namespace brenvale
