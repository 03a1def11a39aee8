// The window's keys, as the SDL events of a press and of its auto-repeats reach the host.
#include "platform/host/KeyMap.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

using Key = KeyMap::Key;
using Action = KeyMap::Action;

TEST(KeyMap, EachKeyActsOnItsFirstPressAndOnlyTheFieldKeysRepeat) {
  struct Case {
    KeyMap::Press press;
    Action first, repeated;
  };
  const Case cases[] = {
      {{Key::Escape}, Action::Back, Action::None},
      {{Key::Z, true}, Action::Undo, Action::None},
      {{Key::Z, true, true}, Action::Redo, Action::None},
      {{Key::Y, true}, Action::Redo, Action::None},
      {{Key::A, true}, Action::SelectAll, Action::None},
      {{Key::A}, Action::None, Action::None},
      {{Key::F11}, Action::FullScreen, Action::None},
      {{Key::Backspace}, Action::Backspace, Action::Backspace},
      {{Key::Enter}, Action::Enter, Action::Enter},
      {{Key::Z}, Action::None, Action::None},  // a plain z is typing, which comes as text
      {{Key::Y, false, true}, Action::None, Action::None},
      {{Key::Escape, true}, Action::Back, Action::None},
      {{Key::Other, true}, Action::None, Action::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.press.key) * 4 + c.press.ctrl * 2 + c.press.shift);
    KeyMap::Press held = c.press;
    held.repeat = true;
    EXPECT_EQ(KeyMap::action(c.press), c.first);
    EXPECT_EQ(KeyMap::action(held), c.repeated);
  }
}

}  // namespace
}  // namespace brenvale
