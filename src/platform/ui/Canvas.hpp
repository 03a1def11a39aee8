// A canvas drawn directly over the screen: its top-level node covers the screen, scaled by
// the scale factor, so its children are laid out in canvas units and drawn in pixels.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/scene/Component.hpp"

namespace brenvale {

class Canvas : public Cloneable<Canvas> {
 public:
  float scale_factor() const { return scale_factor_; }
  // Used when the node has no canvas scaler.
  void set_scale_factor(float s);
  // Called by the engine with the screen size: places and scales the canvas's node.
  void fit_screen(int width, int height);

  std::string type_name() const override { return "Canvas"; }
  void dump(nlohmann::json& out) const override;

 private:
  float scale_factor_ = 1;
};

// Scales a canvas so that a reference resolution fills the screen, matching the width,
// the height or a blend (0 = width, 1 = height, blended in log space).
class CanvasScaler : public Cloneable<CanvasScaler> {
 public:
  Vec2 reference_resolution{480, 854};
  float match_width_or_height = 0;

  float scale_for(int width, int height) const;

  std::string type_name() const override { return "CanvasScaler"; }
  void dump(nlohmann::json& out) const override;
};

}  // namespace brenvale
