// The preset pages: a scroll view whose content is one page of six preset buttons at a time,
// and the page buttons that swap the pages.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;
struct PresetDesign;

class PresetPanel {
 public:
  static Node& build(Node& parent, EditorParts& parts);

 private:
  static Node& build_page(Node& content_parent, int page, EditorParts& parts);
  static Node& build_preset(Node& page, const PresetDesign& design, int slot);
};

}  // namespace brenvale
