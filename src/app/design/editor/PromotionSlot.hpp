// The promotion's place in the finish step: its card rides above the finish panel as it slides
// in, and shows only in that step and only once the banner picture is in place, so an editor
// without a network never shows an empty card.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Node;

class PromotionSlot : public Cloneable<PromotionSlot> {
 public:
  // The finish panel followed, the card shown or hidden, the banner picture inside it.
  Handle<Node> finishpanel;
  Handle<Node> card;
  Handle<Node> picture;
  // The card's distance above the finish panel's bottom edge.
  float above = 0;

  void on_update() override;
  std::string type_name() const override { return "PromotionSlot"; }
};

}  // namespace brenvale
