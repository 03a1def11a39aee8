// The emblem's placement on its node, and the gestures while the emblem is chosen.
#include "workspace/EmblemLayer.hpp"

#include <algorithm>

#include "platform/engine/gesture/PinchGestureRecognizer.hpp"
#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"
#include "platform/engine/gesture/TwistGestureRecognizer.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

// Turns gestures into changes of one EmblemPlacement and puts it on the logo picture's node.
// pinch(), twist() and press_drag() each copy placement_, change one part and hand the copy to
// place(), which stores it and sets the node. Offsets count from home(), which is taken once, so
// it must be asked for before the node first moves.
void EmblemLayer::place(Uimanager& ui, const EmblemPlacement& p) {
  placement_ = p;
  if (!ui.mainLogo) return;
  Node& picture = ui.mainLogo->node();
  RectTransform& r = picture.rect();
  r.set_anchored_position(home(picture) + p.offset * side(ui));
  r.set_local_scale({p.scale, p.scale, 1});
  r.set_local_rotation(Quaternion::euler({0, 0, p.turn}));
  ui.mainLogo->set_tint(p.tint);
  put_in_order(ui, picture);
}

void EmblemLayer::put_in_order(Uimanager& ui, Node& picture) const {
  // Sibling indices compare only under one parent. With the text at 2 and the picture at 5, a
  // picture meant to be behind takes index 2 and the text moves to 3.
  if (!ui.textrect || ui.textrect->parent() != picture.parent()) return;
  const std::size_t text = ui.textrect->sibling_index();
  const std::size_t own = picture.sibling_index();
  // Taken out first, the picture goes just after the text, or just before it.
  if (placement_.in_front != (own > text)) picture.set_sibling_index(text);
}

bool EmblemLayer::pinch(Uimanager& ui, PinchGestureRecognizer& gesture) {
  if (gesture.state() != GestureState::Executing || !ui.mainLogo) return false;
  EmblemPlacement p = placement_;
  p.scale = std::clamp(p.scale * gesture.scale_multiplier(), EmblemPlacement::kSmallestScale,
                       EmblemPlacement::kLargestScale);
  place(ui, p);
  return true;
}

bool EmblemLayer::twist(Uimanager& ui, TwistGestureRecognizer& gesture) {
  if (gesture.state() != GestureState::Executing || !ui.mainLogo) return false;
  EmblemPlacement p = placement_;
  p.turn = EmblemPlacement::normal_turn(p.turn + gesture.rotation_delta() * kRad2Deg);
  place(ui, p);
  return true;
}

bool EmblemLayer::press_drag(Uimanager& ui, PressDragGestureRecognizer& gesture) {
  if (!ui.mainLogo) return false;
  Node& picture = ui.mainLogo->node();
  const Vec2 finger = parent_point(picture, gesture.focus());
  if (gesture.state() == GestureState::Began) {
    grab_ = finger - picture.rect().anchored_position();
    return true;
  }
  const float s = side(ui);
  if (gesture.state() != GestureState::Executing || s <= 0) return false;
  EmblemPlacement p = placement_;
  // With grab_ (30, 10), home (100, 40) and s 400, a finger at (150, 50) gives (20, 0) / 400, an
  // offset of (0.05, 0).
  const Vec2 offset = (finger - grab_ - home(picture)) * (1 / s);
  const float far = EmblemPlacement::kFarthestOffset;
  p.offset = {std::clamp(offset.x, -far, far), std::clamp(offset.y, -far, far)};
  place(ui, p);
  return false;
}

Rect EmblemLayer::drawn_rect(const RawImageView& picture) {
  const Rect r = picture.rect().rect();
  const TexturePtr t = picture.texture();
  if (!t || !picture.preserve_aspect()) return r;
  const Rect uv = picture.uv_rect();
  // Only the part inside the uv rectangle counts: a 200 by 100 texture with uv width 0.5 and
  // height 1 is fitted as a square.
  return fit_aspect(r, t->width() * uv.width, t->height() * uv.height);
}

float EmblemLayer::side(const Uimanager& ui) {
  // With 0 for a missing box, place() leaves the picture at home and press_drag() stops before
  // dividing.
  return ui.box ? ui.box->rect().rect().width : 0;
}

Vec2 EmblemLayer::parent_point(const Node& picture, Vec2 screen) {
  Vec2 local;
  if (Node* parent = picture.parent()) parent->rect().screen_to_local(screen, local);
  return local;
}

Vec2 EmblemLayer::home(const Node& picture) {
  if (!home_) home_ = picture.rect().anchored_position();
  return *home_;
}

}  // namespace brenvale
