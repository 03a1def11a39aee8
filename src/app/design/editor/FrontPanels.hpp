// What lies over the editor's panels and so takes the back key before them: the reward offer,
// the rate prompt, the finish step's card of sizes and the gallery's DELETE question, in whichever
// step they show, then an open drop-down of the styling step while that step is in view. One
// press closes one of them and nothing else.
#pragma once

#include <functional>

#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class AnimationManager;
struct EditorParts;

class FrontPanels {
 public:
  // Sets the layout drop-down open (true) or closed (false); says whether that changed it.
  using LayoutDrop = std::function<bool(bool)>;

  // The back key's first step: closes the panel in front, if any, and says whether it did.
  static std::function<bool()> closer(const EditorParts& parts, Handle<AnimationManager> flow,
                                      LayoutDrop layout);

 private:
  // The open drop-down of the styling step in view; false when none is open or in view.
  static bool close_drop_down(AnimationManager* flow, const LayoutDrop& layout);
};

}  // namespace brenvale
