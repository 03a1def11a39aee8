// A canvas drawn directly over the screen: its top-level node covers the screen, scaled by
// the scale factor, so its children are laid out in canvas units and drawn in pixels.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Canvas : public Cloneable<Canvas> {
 public:
  float scale_factor() const { return scale_factor_; }
  // Used when the node has no canvas scaler.
  void set_scale_factor(float s);
  // Places and scales the canvas's node over a screen of this size.
  void fit_screen(int width, int height) override;

  std::string type_name() const override { return "Canvas"; }
  void dump(nlohmann::json& out) const override;

 private:
  float scale_factor_ = 1;
};

}  // namespace brenvale
