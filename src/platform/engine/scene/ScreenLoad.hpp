// A screen load in the background: its progress runs from 0 to 1 over a few frames, and the
// new screen replaces the running one when it is done and activation is allowed.
#pragma once

namespace brenvale {

struct ScreenLoad {
  int index = 0;
  float progress = 0;
  bool allow_activation = true;
  bool done = false;
};

}  // namespace brenvale
