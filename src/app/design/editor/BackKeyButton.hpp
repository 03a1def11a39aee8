// The button whose click actions the back key runs in the logo step. It is never drawn: it
// closes what lies over the step, the rate prompt and the reward offer, and lowers the
// emblem list that a locked category's tap raised with no category open.
#pragma once

namespace brenvale {

class Button;
class Node;
struct EditorParts;

class BackKeyButton {
 public:
  static Button& build(Node& canvas, const EditorParts& parts);
};

}  // namespace brenvale
