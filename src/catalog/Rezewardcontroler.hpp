// The reward lock of a single item: a locked item that has not been unlocked gets a lock
// button, which opens the reward panel and leaves the item's key for the reward hand-back.
#pragma once

#include <string>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Node;
class Uimanager;

class Rezewardcontroler : public Cloneable<Rezewardcontroler> {
 public:
  // Whether the item is offered only after a rewarded advert.
  bool locked = false;
  // The preferences key of the item's unlock: the node's and its sprite's text forms.
  std::string currentkey;
  // The lock button's template; once the item is found locked, the clone made from it.
  Handle<Node> lockedbutton;
  // The editor controller, found when the reward panel is opened.
  Handle<Uimanager> ui;

  // Opens the reward panel for this item and gives its watch button the one code listener;
  // a category whose offer was declined before no longer waits for the reward.
  void showreward();
  // The item's key, from its node and the sprite it shows; empty when it shows no sprite
  // (such an item counts as free).
  std::string item_key() const;

  void on_start() override;
  std::string type_name() const override { return "Rezewardcontroler"; }
  void dump(nlohmann::json& out) const override;
};

}  // namespace brenvale
