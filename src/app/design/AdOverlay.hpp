// Shows the simulated advert network's adverts in the window: banners as marked boxes at the
// bottom or at the centre (on the screen's centre-banner slot when it has one), full-screen
// adverts as an overlay with a countdown and a close button, which takes the back key while
// it shows.
#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Node;
class SimulatedAdNetwork;
class TextView;

class AdOverlay : public Cloneable<AdOverlay> {
 public:
  void on_create() override;
  void on_update() override;
  std::string type_name() const override { return "AdOverlay"; }
  // The node a screen's design marks the centre banner's place with.
  static constexpr const char* kCentreSlot = "Editor/Banners/Centre";

 private:
  void sync_banners(SimulatedAdNetwork& ads);
  void sync_fullscreen(SimulatedAdNetwork& ads);
  Node& make_banner();
  // Where the centre banner's centre goes, in this overlay's units from its middle.
  Vec2 centre_slot() const;

  std::vector<Handle<Node>> banners_;
  Handle<Node> fullscreen_;
  Handle<TextView> title_;
  Handle<TextView> countdown_;
  Handle<Node> close_;
};

}  // namespace brenvale
