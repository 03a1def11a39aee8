// The font panel: one button per display font, its name written in that font.
#pragma once

#include <vector>

#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class Node;
struct EditorParts;

class FontPanel {
 public:
  // One node per font of parts.fonts, in order, returned in swatches.
  static Node& build(Node& parent, const EditorParts& parts, std::vector<Handle<Node>>& swatches);
};

}  // namespace brenvale
