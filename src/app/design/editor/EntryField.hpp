// The editor's one-line text entries (the logo text, the tag line, a colour's code, a size): a
// bordered face that clips its text, so a long one scrolls inside instead of running over what
// stands beside it, with a TextField, its text and its dimmed placeholder.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;
class TextField;

class EntryField {
 public:
  // How an entry looks, in points: its face's corner and colours, its text's size and inset
  // (left and right, top and bottom), its placeholder's size.
  struct Look {
    float corner = 12;
    float text_size = 17;
    float hint_size = 16;
    Vec2 inset{12, 2};
    Color top{0.06f, 0.06f, 0.11f, 1};
    Color bottom{0.09f, 0.09f, 0.15f, 1};
  };

  // The entry on node, taking at most longest characters; its text view is the child "Text",
  // its placeholder "Placeholder", saying hint.
  static TextField& build(Node& node, std::size_t longest, const std::string& hint,
                          const Look& look);
};

}  // namespace brenvale
