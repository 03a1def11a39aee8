// The logo step's panel: a strip with the category row at the bottom of the screen and the
// asset grid hanging below it. Raised, the strip goes to the top of the screen and the grid
// fills the screen under it; lowered, the grid is out of sight below.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class LogoPanel {
 public:
  static constexpr float kStripHeight = 100;
  static Node& build(Node& canvas, EditorParts& parts);

 private:
  static void build_categories(Node& strip, EditorParts& parts);
  static void build_assets(Node& strip, EditorParts& parts);
  static void build_templates(Node& canvas, EditorParts& parts);
  static void build_caption(Node& category);
};

}  // namespace brenvale
