// Keeps the advert banner that the editor's step has room for: the centre banner in the logo
// step, whose layout leaves it a slot, and the bottom banner wherever else the screen is.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class AssetManager;

class BannerSwitch : public Cloneable<BannerSwitch> {
 public:
  // The catalog owns the switches; it asks for the centre banner itself when it starts.
  Handle<AssetManager> catalog;

  // Whether the centre banner has room in a panel state.
  static bool centre_fits(int status);
  void on_update() override;
  std::string type_name() const override { return "BannerSwitch"; }

 private:
  bool centre_ = true;
};

}  // namespace brenvale
