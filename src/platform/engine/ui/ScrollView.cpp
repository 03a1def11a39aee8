// Scrolling content inside a viewport.
#include "platform/engine/ui/ScrollView.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/scene/Node.hpp"

namespace brenvale {

// Moves a content node inside the viewport as a finger drags. A press records the finger's local
// position and the content's offset, and each drag adds the finger's travel since then, so
// pointer_down has to come first. Every new offset passes through the clamp before it reaches the
// content's rectangle.
void ScrollView::set_content(Node* content) {
  set_drawn(content_, content);
}

Vec2 ScrollView::content_offset() const {
  return content_ ? content_->rect().anchored_position() : Vec2{};
}

void ScrollView::set_content_offset(Vec2 offset) {
  if (!content_) return;
  Vec2 p = clamp_position(offset);
  if (p != content_offset()) content_->rect().set_anchored_position(p);
}

void ScrollView::pointer_down(const PointerEvent& e) {
  if (!content_) return;
  rect().screen_to_local(e.press_position, grab_local_);
  grab_content_ = content_offset();
}

void ScrollView::pointer_drag(const PointerEvent& e) {
  if (!content_) return;
  Vec2 local;
  if (!rect().screen_to_local(e.position, local)) return;
  Vec2 d = local - grab_local_;
  set_content_offset(grab_content_ + Vec2{horizontal ? d.x : 0, vertical ? d.y : 0});
}

// Reads content_ unchecked, so the caller must have made sure there is content.
Vec2 ScrollView::clamp_position(Vec2 p) const {
  // Content sits at the viewport's top-left at (0, 0); larger content may move until its
  // far edge meets the viewport's.
  Vec2 view = rect().size();
  Vec2 size = content_->rect().size();
  Vec2 slack{std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
  // A 300x250 content in a 100x100 view has slack (200, 150): x stays in -200..0 and y in 0..150.
  // Content smaller than the view stays at 0.
  return {std::clamp(p.x, -slack.x, 0.0f), std::clamp(p.y, 0.0f, slack.y)};
}

void ScrollView::dump(nlohmann::json& out) const {
  out["content"] = content_ ? nlohmann::json(content_->path()) : nlohmann::json(nullptr);
}

}  // namespace brenvale
