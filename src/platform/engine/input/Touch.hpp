// Touches and host input events. Positions are screen pixels, origin bottom-left.
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 start_position;
  Vec2 delta;  // since the previous frame
  // The input module handed this touch's press to a widget: it belongs to that widget alone.
  bool claimed = false;
};

// What a host reports; the engine applies them at the start of the next frame.
struct InputEvent {
  // Command: a keyboard shortcut the host names in text ("undo", "redo"). Drop: a file
  // dropped onto the window, its path in text.
  enum class Kind { TouchDown, TouchMove, TouchUp, Text, Backspace, Enter, Back, Command, Drop };
  Kind kind = Kind::TouchDown;
  int touch_id = 0;
  Vec2 position;
  std::string text;  // Text: UTF-8 typed text; Command: the command's name; Drop: a path
};

}  // namespace brenvale
