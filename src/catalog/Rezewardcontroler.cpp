// The item reward lock: its key, its lock button and the reward panel it opens.
#include "catalog/Rezewardcontroler.hpp"

#include "ads/AdsManager.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

std::string Rezewardcontroler::item_key() const {
  auto* view = node().get_component<ImageView>();
  if (!view || !view->sprite() || !view->sprite()->texture) return {};
  // Names only, so the key is the same on every run for the same item.
  return node().name() + " (Node)" + view->sprite()->texture->name + " (Sprite)";
}

void Rezewardcontroler::on_start() {
  currentkey = item_key();
  if (currentkey.empty() || !locked) return;
  Preferences* prefs = engine()->service<Preferences>();
  if (prefs && prefs->get_int(currentkey, 0) != 0) return;
  if (!lockedbutton) return;
  lockedbutton = &lockedbutton->instantiate(node());
  if (auto* button = lockedbutton->get_component<Button>())
    button->add_listener([self = Handle<Rezewardcontroler>(this)] {
      if (self) self->showreward();
    });
}

void Rezewardcontroler::showreward() {
  ui = engine()->find_component<Uimanager>();
  if (!ui) return;
  // The offer is this item's now: a category offered before and declined must not take the
  // reward, which the hand-back gives to a waiting category first.
  AdsManager::temp.reset();
  AdsManager::TMPLOCK.reset();
  ui->locked = lockedbutton;
  if (ui->rewardpanel) {
    ui->rewardpanel->set_active(true);
    Node* card = ui->rewardpanel->child(0);
    Node* watch = card ? card->child(0) : nullptr;
    if (Button* button = watch ? watch->get_component<Button>() : nullptr) {
      button->remove_all_listeners();
      button->add_listener([engine = engine()] {
        if (auto* ads = engine->find_component<AdsManager>()) ads->UserChoseToWatchAd();
      });
    }
  }
  Uimanager::rewardedKey = currentkey;
}

void Rezewardcontroler::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("locked", locked)
      .field("currentkey", currentkey)
      .field("lockedbutton", lockedbutton)
      .field("ui", ui);
}

}  // namespace brenvale
