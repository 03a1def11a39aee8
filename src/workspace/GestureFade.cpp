// The fade's holders and the captures' holds, on the workspace's preset.
#include "workspace/GestureFade.hpp"

#include <algorithm>

#include "platform/engine/text/RichTextLabel.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {

void set_corner_alpha(ColorGradient& g, float alpha) {
  g.top_left.a = alpha;
  g.top_right.a = alpha;
  g.bottom_left.a = alpha;
  g.bottom_right.a = alpha;
}

}  // namespace

void GestureFade::fade(Uimanager& ui) const {
  if (!ui.maintext) return;
  ui.g = ui.maintext->color_gradient();
  // A capture under way keeps the text opaque; the fade comes back after it.
  if (holds_ > 0) return;
  set_alpha(ui, kFaded);
}

void GestureFade::restore(Uimanager& ui) {
  set_alpha(ui, 1.0f);
  holders_.clear();
}

void GestureFade::fade_for(Uimanager& ui, const GestureRecognizer& gesture) {
  ui.changetoalpha();
  if (!holds(&gesture)) holders_.push_back(&gesture);
}

void GestureFade::end_if_over(Uimanager& ui, const GestureRecognizer& gesture) {
  const GestureState s = gesture.state();
  if (s == GestureState::Ended) return ui.changetocolortonormal();
  if (s == GestureState::Cancelled || s == GestureState::Failed) end_of(ui, &gesture);
}

void GestureFade::end_of(Uimanager& ui, const GestureRecognizer* gesture) {
  if (gesture && holds(gesture)) ui.changetocolortonormal();
}

bool GestureFade::hold_opaque(Uimanager& ui) {
  if (holds_++ > 0) return false;
  if (!holders_.empty()) set_alpha(ui, 1.0f);
  return true;
}

bool GestureFade::release_opaque(Uimanager& ui) {
  if (--holds_ > 0) return false;
  if (!holders_.empty()) set_alpha(ui, kFaded);
  return true;
}

void GestureFade::let_go(ColorGradient* g) const {
  // Only the preset object: the label may already be gone.
  if (g && !holders_.empty()) set_corner_alpha(*g, 1.0f);
}

void GestureFade::set_alpha(Uimanager& ui, float alpha) const {
  // Before any preset or colour, g is empty: there is nothing to fade or restore.
  if (!ui.g) return;
  set_corner_alpha(*ui.g, alpha);
  if (ui.maintext) ui.maintext->set_color_gradient(ui.g);
}

bool GestureFade::holds(const GestureRecognizer* gesture) const {
  return std::find(holders_.begin(), holders_.end(), gesture) != holders_.end();
}

}  // namespace brenvale
