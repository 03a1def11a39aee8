// What the input module talks to: a widget that takes presses, drags and releases, and one
// that takes typing while it has the keyboard focus.
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

struct PointerEvent {
  int touch_id = 0;
  Vec2 position;        // screen pixels, origin bottom-left
  Vec2 press_position;  // where the press began
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual bool pointer_interactable() const { return true; }
  virtual void pointer_down(const PointerEvent&) {}
  virtual void pointer_drag(const PointerEvent&) {}
  // inside: the release happened over the widget's rectangle.
  virtual void pointer_up(const PointerEvent&, bool /*inside*/) {}
  // A press that starts to move on a widget that does not drag passes to one that does.
  virtual bool drags() const { return false; }
};

class TextInputTarget {
 public:
  virtual ~TextInputTarget() = default;
  virtual void type(const std::string& utf8) = 0;
  virtual void backspace() = 0;
  // Enter, or the focus moving elsewhere: the edit is over.
  virtual void end_edit() = 0;
};

}  // namespace brenvale
