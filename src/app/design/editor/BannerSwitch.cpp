// Banner switching by step.
#include "app/design/editor/BannerSwitch.hpp"

#include <algorithm>

#include "catalog/AssetManager.hpp"
#include "platform/engine/scene/Node.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"

namespace brenvale {

// The raised emblem grid fills the slot, and the later steps have only the bottom strip. The
// built-in category raises the grid without a panel state of its own, so the strip's height
// tells. A prompt takes the middle of the screen, where the slot is.
bool BannerSwitch::centre_fits(int status, float strip_y, bool prompt_open) {
  return status == Backevent::STARTPANEL && strip_y <= AnimationManager::kLogoShown.y + 1 &&
         !prompt_open;
}

void BannerSwitch::on_update() {
  if (!logo_strip) return;
  const bool prompt_open = std::any_of(prompts.begin(), prompts.end(),
                                       [](const Handle<Node>& p) { return p && p->live(); });
  bool wanted =
      centre_fits(Backevent::STATUS, logo_strip->rect().anchored_position().y, prompt_open);
  if (wanted == centre_ || !catalog) return;
  centre_ = wanted;
  if (wanted)
    catalog->Requestbanner();
  else
    catalog->destroybanner();
}

}  // namespace brenvale
