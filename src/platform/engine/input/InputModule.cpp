// Touch bookkeeping and dispatch to widgets.
#include "platform/engine/input/InputModule.hpp"

#include <algorithm>

#include "platform/engine/input/PointerTarget.hpp"
#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

namespace {

// Walks live nodes in drawing order, remembering the last one under the point; a clipping
// ancestor hides what lies outside it.
void hit_walk(Node& n, Vec2 p, Node*& found) {
  // A node that is not live hides its whole subtree from the search.
  if (!n.live()) return;
  bool clips = false;
  for (const auto& c : n.components()) {
    if (c->blocks_touches() && n.rect().contains_screen_point(p)) found = &n;
    clips = clips || c->clips_children();
  }
  if (clips && !n.rect().contains_screen_point(p)) return;
  // Children are visited after their parent and later siblings after earlier ones, so the last
  // match is the one drawn on top.
  n.for_each_child([&](Node& child) { hit_walk(child, p, found); });
}

PointerTarget* as_target(Component* c) {
  return dynamic_cast<PointerTarget*>(c);
}

}  // namespace

void InputModule::set_focus(Component* field) {
  Component* old = focus_.get();
  // Focus moves before the old field's end_edit() runs, so that call already sees the new field as
  // focused. Setting the same field again does not end its edit.
  focus_ = field;
  if (old && old != field)
    if (auto* t = dynamic_cast<TextInputTarget*>(old)) t->end_edit();
}

Node* InputModule::hit_test(Vec2 screen) const {
  // Kept nodes are drawn over the screen, so they are walked last.
  Node* found = nullptr;
  for (Node* root : {&engine_.screen_root(), &engine_.kept_root()})
    root->for_each_child([&](Node& top) { hit_walk(top, screen, found); });
  return found;
}

Component* InputModule::pointer_target_at(Node* hit) const {
  // Climbs from the hit node to the nearest one with a pointer target, so a touch on a label
  // inside a button reaches the button. A null hit gives null.
  for (Node* n = hit; n; n = n->parent())
    for (const auto& c : n->components())
      if (as_target(c.get())) return c.get();
  return nullptr;
}

Component* InputModule::drag_target_above(Component* from) const {
  // The search starts on the component's own node, so another dragging component beside it is
  // found before any ancestor's.
  for (Node* n = &from->node(); n; n = n->parent())
    for (const auto& c : n->components())
      if (auto* t = as_target(c.get()); t && t->drags() && c.get() != from) return c.get();
  return nullptr;
}

void InputModule::update() {
  // Touches that ended last frame are gone; the rest stand still until they move.
  std::erase_if(touches_, [](const Touch& t) {
    // An ended touch therefore stays in the list until the following update, giving readers one
    // frame to see it.
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }
  std::vector<InputEvent> events;
  // Swapping the queue out first means events queued by a widget during dispatch wait for the next
  // update instead of changing the list being walked.
  events.swap(queued_);
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::TouchDown:
        begin_touch(e);
        break;
      case InputEvent::Kind::TouchMove:
        move_touch(e);
        break;
      case InputEvent::Kind::TouchUp:
        end_touch(e);
        break;
      default:
        type_text(e);
        break;
    }
  }
}

void InputModule::begin_touch(const InputEvent& e) {
  // Listed before any widget is considered, so touches that no widget takes are still recorded.
  touches_.push_back({e.touch_id, TouchPhase::Began, e.position, e.position, {}});
  if (press_.touch_id >= 0) return;  // widgets follow the first finger only
  Component* target = pointer_target_at(hit_test(e.position));
  if (auto* f = dynamic_cast<TextInputTarget*>(focus_.get()); f && target != focus_.get())
    f->end_edit();
  // A target that is not interactable still ends the search: the touch is not passed to anything
  // behind or above it and stays unclaimed.
  if (!target || !as_target(target)->pointer_interactable()) return;
  press_ = {e.touch_id, target, e.position, false};
  touches_.back().claimed = true;
  as_target(target)->pointer_down({e.touch_id, e.position, e.position});
}

void InputModule::move_touch(const InputEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.id == e.touch_id; });
  if (it != touches_.end()) {
    // Deltas add up, as several moves may arrive in one frame.
    it->delta = it->delta + (e.position - it->position);
    it->position = e.position;
    // A touch that lands and moves in the same frame stays Began; recognisers start tracking a
    // touch only in that phase.
    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  }
  if (e.touch_id != press_.touch_id || !press_.target) return;
  PointerEvent pe{e.touch_id, e.position, press_.start};
  auto* target = as_target(press_.target.get());
  if (!press_.dragging && (e.position - press_.start).length() >= kDragThreshold) {
    press_.dragging = true;
    if (!target->drags()) {
      // A press on a button that starts to move becomes a scroll of what holds it.
      target->pointer_up(pe, false);
      Component* drag = drag_target_above(press_.target.get());
      // With nothing to scroll the target becomes null and later moves are dropped, but the press
      // keeps its touch id, so a second finger cannot take over before this one lifts.
      press_.target = drag;
      if (!drag) return;
      target = as_target(drag);
      // Pressed at the original start, so the drag that follows covers the whole distance,
      // including the part below the threshold.
      target->pointer_down({e.touch_id, press_.start, press_.start});
    }
  }
  target->pointer_drag(pe);
}

void InputModule::end_touch(const InputEvent& e) {
  for (Touch& t : touches_)
    if (t.id == e.touch_id) {
      t.delta = t.delta + (e.position - t.position);
      t.position = e.position;
      t.phase = TouchPhase::Ended;
    }
  if (e.touch_id != press_.touch_id) return;
  Press p = press_;
  // The press is cleared before the widget is called, so its handler already finds no press in
  // progress.
  press_ = {};
  if (Component* c = p.target.get()) {
    // The release counts as a click only if the finger is still over the widget and its node is
    // live; otherwise the widget gets pointer_up with false.
    bool inside = c->node().rect().contains_screen_point(e.position);
    as_target(c)->pointer_up({e.touch_id, e.position, p.start}, inside && c->node().live());
  }
}

void InputModule::type_text(const InputEvent& e) {
  auto* f = dynamic_cast<TextInputTarget*>(focus_.get());
  // Keys typed with no text field in focus are dropped.
  if (!f) return;
  switch (e.kind) {
    case InputEvent::Kind::Text:
      f->type(e.text);
      break;
    case InputEvent::Kind::Backspace:
      f->backspace();
      break;
    case InputEvent::Kind::Enter:
      f->end_edit();
      break;
    default:
      break;
  }
}

}  // namespace brenvale
