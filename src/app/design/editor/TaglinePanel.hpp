// The tag line's row in the layout drop-down, under the layouts: its field and SET, then its
// font, its colour and its letter spacing (TaglineControls).
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class TaglinePanel {
 public:
  // Under drop, at the drop-down's bottom; the tag line is parts.tagline.
  static Node& build(Node& drop, EditorParts& parts);

 private:
  static void build_entry(Node& panel);
  static void build_style_row(Node& panel);
  static void bind(Node& panel, EditorParts& parts);
};

}  // namespace brenvale
