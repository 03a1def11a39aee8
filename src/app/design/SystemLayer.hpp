// The layer over every screen that the platform's own views live on: advert banners and
// overlays, and the share chooser. It is kept across screen loads.
#pragma once

namespace brenvale {

class Engine;

class SystemLayer {
 public:
  static void build(Engine& engine);
};

}  // namespace brenvale
