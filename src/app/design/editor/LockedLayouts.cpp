// Locking the designed layouts.
#include "app/design/editor/LockedLayouts.hpp"

#include <algorithm>
#include <string_view>

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "catalog/Rezewardcontroler.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

namespace {

// A white card: the face's own colours show through it unchanged, and its name goes into
// the item key, which needs a sprite.
SpritePtr card_sprite() {
  auto card = std::make_shared<Texture>(1, 1);
  card->fill({255, 255, 255, 255});
  card->name = LockedLayouts::kCardSprite;
  return Sprite::whole(card);
}

bool locked(std::string_view name) {
  return std::find(LockedLayouts::kNames.begin(), LockedLayouts::kNames.end(), name) !=
         LockedLayouts::kNames.end();
}

}  // namespace

void LockedLayouts::build(Node& canvas, EditorParts& parts) {
  Node& lock = lock_button_template(canvas);
  SpritePtr card = card_sprite();
  for (const auto& preset : parts.presets) {
    if (!preset || !locked(preset->name())) continue;
    preset->get_component<ImageView>()->set_sprite(card);
    auto& reward = preset->add_component<Rezewardcontroler>();
    reward.locked = true;
    reward.lockedbutton = &lock;
  }
}

// Stretched over the item it is cloned under, drawn last, so it takes the item's taps.
Node& LockedLayouts::lock_button_template(Node& canvas) {
  Node& lock = canvas.find("Templates")->create_child("LockButton");
  lock.rect().stretch();
  Widgets::panel(lock, {0, 0, 0, 0.6f}, {0, 0, 0, 0.6f}, 14);
  lock.add_component<Button>();
  TextView& badge = Widgets::text(lock, "Label", "AD", 16, {0, 0}, {60, 24});
  badge.set_color(EditorStyle::kAccent);
  return lock;
}

}  // namespace brenvale
