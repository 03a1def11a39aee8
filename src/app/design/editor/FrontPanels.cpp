// Closing what lies in front of the editor's panels.
#include "app/design/editor/FrontPanels.hpp"

#include <utility>
#include <vector>

#include "app/design/editor/EditorParts.hpp"
#include "platform/engine/scene/Node.hpp"
#include "screens/AnimationManager.hpp"

namespace brenvale {

std::function<bool()> FrontPanels::closer(const EditorParts& parts, Handle<AnimationManager> flow,
                                          LayoutDrop layout) {
  // The reward offer is drawn over the rate prompt, and both over the card of sizes.
  std::vector<Handle<Node>> prompts = {parts.rewardpanel, parts.Rateuspanel, parts.sizespanel,
                                       parts.gallery_question};
  return [prompts, flow = std::move(flow), layout = std::move(layout)] {
    for (const Handle<Node>& prompt : prompts) {
      if (prompt && prompt->live()) {
        prompt->set_active(false);
        return true;
      }
    }
    return close_drop_down(flow.get(), layout);
  };
}

bool FrontPanels::close_drop_down(AnimationManager* flow, const LayoutDrop& layout) {
  // The finish step hides the styling panel, and going back leaves a drop-down open out of
  // view: neither is in front then.
  if (!flow || !flow->state || !flow->fontpanel || !flow->fontpanel->live()) return false;
  if (flow->colorstate) {
    flow->openpanel();  // closes the open one
    return true;
  }
  if (flow->wrapstate) {
    flow->openWrapPanel();
    return true;
  }
  return layout && layout(false);
}

}  // namespace brenvale
