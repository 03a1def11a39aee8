// A scroll view: its rectangle is the viewport, which clips its children; a finger drag
// moves the content node inside it, kept within the content's bounds. The content is laid
// out from the viewport's top-left corner (anchor and pivot (0, 1)).
#pragma once

#include "platform/engine/input/PointerTarget.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Node;

class ScrollView : public Cloneable<ScrollView>, public PointerTarget {
 public:
  Node* content() const { return content_.get(); }
  void set_content(Node* content);
  // Where the content sits in the viewport ((0, 0): its top-left at the viewport's); a new
  // offset is kept within the content's bounds. Zero without content.
  Vec2 content_offset() const;
  void set_content_offset(Vec2 offset);
  bool horizontal = true;
  bool vertical = false;

  void pointer_down(const PointerEvent& e) override;
  void pointer_drag(const PointerEvent& e) override;
  bool drags() const override { return true; }

  bool clips_children() const override { return true; }
  bool blocks_touches() const override { return true; }
  std::string type_name() const override { return "ScrollView"; }
  void dump(nlohmann::json& out) const override;

 private:
  Vec2 clamp_position(Vec2 p) const;

  Handle<Node> content_;
  Vec2 grab_local_;  // finger in viewport units at the press
  Vec2 grab_content_;
};

}  // namespace brenvale
