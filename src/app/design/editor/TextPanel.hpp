// The text row: a field for the logo text and the button that puts it on the logo; hidden
// at the finish step.
#pragma once

namespace brenvale {

class Node;
struct EditorParts;

class TextPanel {
 public:
  static Node& build(Node& parent, EditorParts& parts);
};

}  // namespace brenvale
