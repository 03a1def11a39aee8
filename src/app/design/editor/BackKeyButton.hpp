// The button whose click actions the back key runs in the logo step. It is never drawn: it
// lowers the emblem list that the built-in category or a locked category's tap raised with no
// category open. (The prompts over the step close before, in every step: FrontPanels.)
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
