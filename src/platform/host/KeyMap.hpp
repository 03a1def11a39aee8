// What a key press in the window means to the engine, apart from SDL so it can be tested with
// no display. A held key repeats only where repeating is meant (Backspace deletes on, Enter
// too): a held Escape steps back once, a held Ctrl+Z undoes once, a held F11 switches once.
#pragma once

namespace brenvale {

class KeyMap {
 public:
  enum class Key { Other, Escape, A, Z, Y, F11, Backspace, Enter };
  enum class Action { None, Back, Undo, Redo, SelectAll, FullScreen, Backspace, Enter };
  struct Press {
    Key key = Key::Other;
    bool ctrl = false;
    bool shift = false;
    bool repeat = false;  // sent by the keyboard's auto-repeat while the key is held
  };

  // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+A selects a field's text, Escape is
  // the back key, F11 full screen.
  static Action action(const Press& press);

 private:
  static Action shortcut(const Press& press);
};

}  // namespace brenvale
