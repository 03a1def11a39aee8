// The text row: a field for the logo text and the button that puts it on the logo; hidden
// at the finish step. A name past the longest one allowed is refused and told.
#pragma once

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;
struct EditorParts;

class TextPanel {
 public:
  // Characters a logo name may have; the capture area fits them all.
  static constexpr int kLongestName = 30;
  static Node& build(Node& parent, EditorParts& parts);
  // The too-long notice under the field; built after the steps' panels, so it shows over
  // them.
  static void build_notice(Node& canvas, Node& panel);
};

}  // namespace brenvale
