// The input module: keeps the touches of the current frame and sends presses, drags,
// releases and typing to the topmost interactable widget under the finger. A button clicks
// on a release inside it; a press that starts to move passes to a slider or scroll view.
#pragma once

#include <vector>

#include "platform/engine/input/Touch.hpp"
#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class Engine;
class Component;
class Node;
class TextInputTarget;

class InputModule {
 public:
  // How far a press may move (pixels) before it counts as a drag.
  static constexpr float kDragThreshold = 12;

  explicit InputModule(Engine& engine) : engine_(engine) {}

  // Host events for the next update.
  void queue(InputEvent event) { queued_.push_back(std::move(event)); }
  // Frame step 3: applies the queued events.
  void update();
  // The touches of this frame, for gesture recognisers; a touch whose press went to a widget
  // is marked claimed.
  const std::vector<Touch>& touches() const { return touches_; }

  // The component with the keyboard focus (a TextInputTarget); null when none.
  Component* focused_field() const { return focus_.get(); }
  // field must be a TextInputTarget, or null; the old focus ends its edit.
  void set_focus(Component* field);

  // The topmost node under a screen point that takes touches; null when none.
  Node* hit_test(Vec2 screen) const;

 private:
  struct Press {
    int touch_id = -1;
    Handle<Component> target;  // a PointerTarget
    Vec2 start;
    bool dragging = false;
  };

  void begin_touch(const InputEvent& e);
  void move_touch(const InputEvent& e);
  void end_touch(const InputEvent& e);
  void type_text(const InputEvent& e);
  Component* pointer_target_at(Node* hit) const;
  Component* drag_target_above(Component* from) const;

  Engine& engine_;
  std::vector<InputEvent> queued_;
  std::vector<Touch> touches_;
  Press press_;
  Handle<Component> focus_;
};

}  // namespace brenvale
