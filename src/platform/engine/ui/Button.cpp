// Button clicks, listeners and the pressed highlight.
#include "platform/engine/ui/Button.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Node.hpp"

namespace brenvale {

// A press raises the pressed flag; a release clears it and, when inside an interactable button,
// calls click(), which runs bindings and then listeners. A copy takes the bindings and the
// interactable state, but starts unpressed and without listeners. Drawing adds just a veil over
// the rectangle.
Button::Button(const Button& other)
    : Cloneable<Button>(other), bindings_(other.bindings_), interactable_(other.interactable_) {}

void Button::set_interactable(bool on) {
  set_drawn(interactable_, on);
}

void Button::bind(std::string name, Action action) {
  bindings_.push_back({std::move(name), std::move(action)});
}

Button::ListenerId Button::add_listener(Action action) {
  // Ids keep counting up, even after remove_all_listeners(), so an old id does not match a newer
  // listener.
  listeners_.push_back({next_id_, std::move(action)});
  return next_id_++;
}

void Button::remove_listener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::remove_all_listeners() {
  listeners_.clear();
}

void Button::click() {
  // Copies: an action may add or remove listeners, or remove this button's node.
  auto bindings = bindings_;
  // A listener removed by an earlier action still runs in this click; one added during it waits
  // for the next.
  auto listeners = listeners_;
  for (auto& b : bindings) b.action();
  for (auto& l : listeners) l.action();
}

void Button::pointer_down(const PointerEvent&) {
  pressed_ = true;
  changed();
}

void Button::pointer_up(const PointerEvent&, bool inside) {
  pressed_ = false;
  changed();
  // Comes last, because an action may remove this button's node.
  if (inside && interactable_) click();
}

void Button::draw(Renderer& renderer) const {
  if (!pressed_ && interactable_) return;
  // Pressed: a light veil; not interactable: a dark one.
  Color veil = pressed_ ? Color{1, 1, 1, 0.18f} : Color{0, 0, 0, 0.35f};
  renderer.draw_box(rect().world_matrix(), rect().rect(), BoxStyle::solid(veil));
}

void Button::dump(nlohmann::json& out) const {
  out["interactable"] = interactable_;
  out["bindings"] = bindings_.size();
  out["listeners"] = listeners_.size();
  auto names = nlohmann::json::array();
  for (const auto& b : bindings_) names.push_back(b.name);
  out["binding_names"] = names;
}

}  // namespace brenvale
