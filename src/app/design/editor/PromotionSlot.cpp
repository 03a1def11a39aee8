// Following the finish panel.
#include "app/design/editor/PromotionSlot.hpp"

#include "platform/engine/scene/Node.hpp"
#include "screens/Backevent.hpp"

namespace brenvale {

// Each frame this copies the finish panel's position, raised by above, and then decides whether
// the card shows.
void PromotionSlot::on_update() {
  if (!card || !finishpanel) return;
  const Vec2 at = finishpanel->rect().anchored_position();
  rect().set_anchored_position({at.x, at.y + above});
  // The picture's own flag is read, since the picture sits inside the card this line may have
  // hidden.
  card->set_active(Backevent::STATUS == Backevent::FINISHPANEL && picture &&
                   picture->active_self());
}

}  // namespace brenvale
