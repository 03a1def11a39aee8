// The editor screen as designed: the capture area with the emblem and the logo text, the
// text row, and the three steps as sliding panels (logo: categories and assets, with a slot
// for the centre banner; styling: colour, warp and layout drop-downs and fonts; finish: save
// and share), with the saving overlay, the rate prompt, the reward offer and the banner areas.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class Node;
class Engine;
class Uimanager;
class AnimationManager;
struct EditorParts;

class EditorScreen {
 public:
  // The capture area's scale on screen.
  static constexpr float kBoxScale = 0.8f;
  // The largest side, in pixels, at which the capture area is exported (`brenvale make`).
  static constexpr int kLargestExport = 4096;
  // The engine gives the services the design reads its pictures through.
  // store_link is the app's store page, which the rate prompt opens.
  static void build(Node& root, Engine& engine, const std::string& assets_dir,
                    const std::string& store_link);

 private:
  static void build_top_bar(Node& canvas, EditorParts& parts);
  static void build_box(Node& canvas, EditorParts& parts);
  static void build_text_row(Node& canvas, EditorParts& parts);
  static void build_finish(Node& canvas, EditorParts& parts);
  static void build_banner_areas(Node& canvas, EditorParts& parts);
  static void build_prompts(Node& canvas, EditorParts& parts);
  static void build_saving(Node& canvas, EditorParts& parts);
  static void build_not_saved(Node& canvas, EditorParts& parts);
  static void wire(Node& canvas, EditorParts& parts);
  static void wire_flow(Node& canvas, EditorParts& parts);
  static void wire_catalog(Node& canvas, EditorParts& parts);
  static void bind_presets(Uimanager& ui, EditorParts& parts);
  static std::function<bool(bool)> bind_layout_drop(const EditorParts& parts,
                                                    Handle<AnimationManager> a);
  static void bind_colours(EditorParts& parts);
  // A dimmed card with a title, an action button and a button that closes it; hidden.
  static Node& offer_panel(Node& canvas, const char* name, const char* title, const char* action);
  static void bind_pages(EditorParts& parts);
};

}  // namespace brenvale
