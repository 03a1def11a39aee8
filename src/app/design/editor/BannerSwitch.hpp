// Keeps the advert banner that the editor's step has room for: the centre banner in the logo
// step, whose layout leaves it a slot, and the bottom banner in the later steps and while the
// emblem grid is raised over the screen or a prompt is open.
#pragma once

#include <vector>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class AssetManager;

class BannerSwitch : public Cloneable<BannerSwitch> {
 public:
  // The catalog owns the switches; it asks for the centre banner itself when it starts.
  Handle<AssetManager> catalog;
  // The logo step's strip: above its shown place it is rising with the emblem grid.
  Handle<Node> logo_strip;
  // The prompts a centre banner would cover (the rate prompt, the reward offer).
  std::vector<Handle<Node>> prompts;

  // Whether the centre banner has room: in a panel state, with the strip at a height and no
  // prompt open.
  static bool centre_fits(int status, float strip_y, bool prompt_open);
  void on_update() override;
  std::string type_name() const override { return "BannerSwitch"; }

 private:
  bool centre_ = true;
};

}  // namespace brenvale
