// The promotion card's layout and bindings.
#include "app/design/editor/PromotionCard.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/PromotionSlot.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "remote/Adsfetsher.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/AsyncStartscript.hpp"

namespace brenvale {

// Builds the promotion in two layers: an outer node that carries the fetcher and the slot, and an
// inner card with the picture, which the slot shows or hides. Outer node, card and picture all
// start switched off, and the Startup node takes the outer one in its pool. The finish panel's
// height is read here, so parts.flow.finishpanel must be set before the call.
void PromotionCard::build(Node& canvas, EditorParts& parts) {
  Node& promotion = canvas.create_child("Promotion");
  const float above = parts.flow.finishpanel->rect().size_delta().y + kGap;
  const Vec2 finish = AnimationManager::kFinishAway;
  // Placed above the finish panel's away position, so the two are lined up before the panel slides
  // in.
  promotion.rect().place({0.5f, 0}, {finish.x, finish.y + above}, {kWidth, kHeight}, {0.5f, 0});
  Node& card = promotion.create_child("Card");
  card.rect().stretch();
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 18);
  TextView& line = Widgets::text(card, "Line", "MORE GAMES FOR YOU", 12, {0, 58}, {400, 18});
  line.set_color(EditorStyle::kMuted);
  card.set_active(false);

  Node& picture = card.create_child("Picture");
  picture.rect().place({0.5f, 0.5f}, {0, -10}, {kWidth - 24, kHeight - 44});
  auto& banner = picture.add_component<ImageView>();
  banner.set_corner_radius(11);  // the sample banners' own rounded frame, at this size
  // PromotionSlot reads this flag as the sign that there is a banner to show, so it has to start
  // off.
  picture.set_active(false);

  auto& fetcher = promotion.add_component<Adsfetsher>();
  fetcher.imgsprite = &banner;
  // The handle is tested at each tap, so a tap after the fetcher is gone does nothing.
  picture.add_component<Button>().bind("openurl", [f = Handle<Adsfetsher>(&fetcher)] {
    if (f) f->openurl();
  });
  auto& slot = promotion.add_component<PromotionSlot>();
  slot.finishpanel = parts.flow.finishpanel;
  slot.card = &card;
  slot.picture = &picture;
  slot.above = above;

  // The warm-up switches the promotion on as the editor is created.
  promotion.set_active(false);
  canvas.create_child("Startup").add_component<AsyncStartscript>().pool = {&promotion};
}

}  // namespace brenvale
