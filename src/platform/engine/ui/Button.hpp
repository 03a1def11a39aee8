// A button: runs its click actions when a press is released over it. The screen design's
// bindings and the listeners that code adds are kept apart: a clone keeps only the bindings,
// and code can remove only its own listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/input/PointerTarget.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Button : public Cloneable<Button>, public PointerTarget {
 public:
  using Action = std::function<void()>;
  using ListenerId = int;

  Button() = default;
  Button(const Button& other);

  // A button that is not interactable ignores taps and is drawn dimmed.
  bool interactable() const { return interactable_; }
  void set_interactable(bool on);

  // The screen design's binding: an operation by name.
  void bind(std::string name, Action action);
  // Code's listeners run after the bindings, in the order they were added.
  ListenerId add_listener(Action action);
  void remove_listener(ListenerId id);
  void remove_all_listeners();
  std::size_t binding_count() const { return bindings_.size(); }
  std::size_t listener_count() const { return listeners_.size(); }

  // Runs the bindings, then the listeners (what a tap does).
  void click();
  bool pressed() const { return pressed_; }

  bool pointer_interactable() const override { return interactable_; }
  void pointer_down(const PointerEvent&) override;
  void pointer_up(const PointerEvent&, bool inside) override;

  void draw(Renderer& renderer) const override;
  bool blocks_touches() const override { return true; }
  std::string type_name() const override { return "Button"; }
  void dump(nlohmann::json& out) const override;

 private:
  struct Binding {
    std::string name;
    Action action;
  };
  struct Listener {
    ListenerId id;
    Action action;
  };
  std::vector<Binding> bindings_;
  std::vector<Listener> listeners_;
  ListenerId next_id_ = 1;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace brenvale
