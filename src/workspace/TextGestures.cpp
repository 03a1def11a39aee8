// The recognisers' settings and what their reports do to the logo text's holder.
#include "workspace/TextGestures.hpp"

#include <algorithm>
#include <cassert>

#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/PinchGestureRecognizer.hpp"
#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"
#include "platform/engine/gesture/TwistGestureRecognizer.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "workspace/GestureFade.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

// The shared last step of the three make methods. field is one of ui's own recogniser pointers,
// passed by reference so that the workspace sees the swap; made arrives with its settings already
// applied. The old recogniser is unlinked and its fade ended while field still points to it, and
// only then is the new one stored and linked.
template <class R, class Handler>
void TextGestures::replace(Uimanager& ui, GestureFade& fade, std::shared_ptr<R>& field,
                           std::shared_ptr<R> made, Handler handler) {
  // The old recogniser goes for good, or a second Activategesture would scale twice.
  links_.unlink(field.get());
  // Must come before the move below: after it, field.get() is the new recogniser, and a fade begun
  // by the old one would have nobody to end it.
  fade.end_of(ui, field.get());
  field = std::move(made);
  // All three may run with each other (and with anything else).
  field->set_allow_simultaneous_execution_with_all(true);
  // The lambda keeps a plain pointer to ui, so the link must not outlive the workspace. The cast
  // holds because the recogniser linked here is an R.
  links_.link(ui.engine(), field, [workspace = &ui, handler](GestureRecognizer& r) {
    (workspace->*handler)(static_cast<R&>(r));
  });
}

void TextGestures::make_pinch(Uimanager& ui, GestureFade& fade) {
  auto pinch = std::make_shared<PinchGestureRecognizer>();
  pinch->set_movement_threshold(0.15f);
  pinch->set_clear_tracked_touches_on_end_or_fail(false);
  replace(ui, fade, ui.scaleGesture, std::move(pinch), &Uimanager::ScaleGestureCallback);
}

void TextGestures::make_twist(Uimanager& ui, GestureFade& fade) {
  auto twist = std::make_shared<TwistGestureRecognizer>();
  twist->set_minimum_tracked_touches(1);
  twist->set_maximum_tracked_touches(2);
  twist->set_angle_threshold(0.05f);
  twist->set_movement_threshold(0.01f);
  twist->set_clear_tracked_touches_on_end_or_fail(true);
  replace(ui, fade, ui.rotateGesture, std::move(twist), &Uimanager::RotateGestureCallback);
}

void TextGestures::make_press_drag(Uimanager& ui, GestureFade& fade) {
  auto press = std::make_shared<PressDragGestureRecognizer>();
  press->set_maximum_tracked_touches(1);
  press->set_minimum_duration(0.01);
  replace(ui, fade, ui.longPressGesture, std::move(press), &Uimanager::LongPressGestureCallback);
}

// Without a host it returns before any fade is ended. The recognisers only leave the host; ui's
// pointers keep them until the next make method replaces them.
void TextGestures::take_off(Uimanager& ui, GestureFade& fade) {
  GestureHost* gestures = host(ui);
  if (!gestures) return;
  for (GestureRecognizer* r : {static_cast<GestureRecognizer*>(ui.scaleGesture.get()),
                               static_cast<GestureRecognizer*>(ui.rotateGesture.get()),
                               static_cast<GestureRecognizer*>(ui.longPressGesture.get())}) {
    // Null until the matching make method has run, as when gestures are turned off before they
    // were ever on.
    if (!r) continue;
    gestures->remove(*r);
    fade.end_of(ui, r);
  }
  gestures->set_enabled(false);
}

// Starts from the scale the holder has now, which a fit may have made smaller than the wanted one,
// and records the result as the new wanted scale, so a later fit starts from what the pinch
// reached. With a width scale of 6 and a multiplier of 2, 12 is clamped to 8, m becomes 8 / 6, and
// each axis grows by about 1.33.
bool TextGestures::pinch(Uimanager& ui, PinchGestureRecognizer& gesture) {
  if (gesture.state() != GestureState::Executing || !ui.textrect) return false;
  float m = gesture.scale_multiplier();
  RectTransform& holder = ui.textrect->rect();
  Vec3 s = holder.local_scale();
  // The width is kept within what a pinch may reach; the other axes follow it.
  if (s.x != 0) m = std::clamp(s.x * m, kSmallestScale, kLargestScale) / s.x;
  ui.set_wanted_scale(s * m);
  holder.set_local_scale(ui.wanted_scale());
  return true;
}

bool TextGestures::twist(Uimanager& ui, TwistGestureRecognizer& gesture) {
  if (gesture.state() != GestureState::Executing || !ui.textrect) return false;
  ui.textrect->rect().rotate_z(gesture.rotation_delta() * kRad2Deg);
  return true;
}

// The offset taken at the press is what DragTo subtracts later, so the text doesn't jump to the
// finger. Finger at (120, 80) and text at (100, 50) give (20, 30); a drag to (130, 80) then asks
// for (110, 50). Only the press returns true, so the fade is asked for once and not on each drag
// report.
bool TextGestures::press_drag(Uimanager& ui, PressDragGestureRecognizer& gesture) {
  Vec2 focus = gesture.focus();
  if (gesture.state() == GestureState::Began && ui.textrect) {
    ui.offset = canvas_point(ui, focus.x, focus.y) - ui.textrect->rect().anchored_position();
    return true;
  }
  if (gesture.state() == GestureState::Executing) ui.DragTo(focus.x, focus.y);
  return false;
}

Vec2 TextGestures::canvas_point(const Uimanager& ui, float x, float y) {
  assert(ui.canvas && "Uimanager needs canvas");
  Vec2 local;
  if (ui.canvas) ui.canvas->node().rect().screen_to_local({x, y}, local);
  return local;
}

GestureHost* TextGestures::host(const Uimanager& ui) {
  Engine* e = ui.engine();
  return e ? e->service<GestureHost>() : nullptr;
}

}  // namespace brenvale
