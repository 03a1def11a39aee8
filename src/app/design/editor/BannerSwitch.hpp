// Keeps the advert banner that the editor's step has room for: the centre banner in the logo
// step, whose layout leaves it a slot, and the bottom banner in the later steps and while the
// emblem grid is raised over the screen.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class AssetManager;

class BannerSwitch : public Cloneable<BannerSwitch> {
 public:
  // The catalog owns the switches; it asks for the centre banner itself when it starts.
  Handle<AssetManager> catalog;
  // The logo step's strip: above its shown place it is rising with the emblem grid.
  Handle<Node> logo_strip;

  // Whether the centre banner has room: in a panel state, with the strip at a height.
  static bool centre_fits(int status, float strip_y);
  void on_update() override;
  std::string type_name() const override { return "BannerSwitch"; }

 private:
  bool centre_ = true;
};

}  // namespace brenvale
