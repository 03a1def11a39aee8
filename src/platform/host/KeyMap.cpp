// The window's keys; the field's keys repeat, the rest act once a press.
#include "platform/host/KeyMap.hpp"

namespace brenvale {

KeyMap::Action KeyMap::action(const Press& press) {
  if (press.key == Key::Backspace) return Action::Backspace;
  if (press.key == Key::Enter) return Action::Enter;
  // Held, Escape would step back through state after state, Ctrl+Z undo all of the history.
  if (press.repeat) return Action::None;
  if (Action a = shortcut(press); a != Action::None) return a;
  if (press.key == Key::Escape) return Action::Back;
  if (press.key == Key::F11) return Action::FullScreen;
  return Action::None;
}

KeyMap::Action KeyMap::shortcut(const Press& press) {
  if (!press.ctrl) return Action::None;
  if (press.key == Key::Z) return press.shift ? Action::Redo : Action::Undo;
  if (press.key == Key::Y) return Action::Redo;
  if (press.key == Key::A) return Action::SelectAll;
  return Action::None;
}

}  // namespace brenvale
