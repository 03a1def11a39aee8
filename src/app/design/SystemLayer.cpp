// The system layer's canvas.
#include "app/design/SystemLayer.hpp"

#include "app/design/AdOverlay.hpp"
#include "app/design/ShareChooser.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/CanvasScaler.hpp"

namespace brenvale {

// Each call adds another System node, so call it once per engine: a second chooser would answer
// the same pending share.
void SystemLayer::build(Engine& engine) {
  Node& layer = engine.screen_root().create_child("System");
  layer.add_component<Canvas>();
  auto& scaler = layer.add_component<CanvasScaler>();
  scaler.set_reference_resolution({480, 854});
  scaler.set_match_width_or_height(0.5f);
  Node& ads = layer.create_child("Ads");
  ads.rect().stretch();
  ads.add_component<AdOverlay>();
  Node& share = layer.create_child("Chooser");
  share.rect().stretch();
  share.add_component<ShareChooser>();
  // Keeping the root is enough, as the adverts and the chooser are its children and stay with it.
  engine.keep_across_loads(layer);
}

}  // namespace brenvale
