// Shows the simulated advert network's adverts in the window: banners as marked boxes at
// the centre or bottom, full-screen adverts as an overlay with a countdown and a close button.
#pragma once

#include <vector>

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

 private:
  void sync_banners(SimulatedAdNetwork& ads);
  void sync_fullscreen(SimulatedAdNetwork& ads);
  Node& make_banner();

  std::vector<Handle<Node>> banners_;
  Handle<Node> fullscreen_;
  Handle<TextView> title_;
  Handle<TextView> countdown_;
  Handle<Node> close_;
};

}  // namespace brenvale
