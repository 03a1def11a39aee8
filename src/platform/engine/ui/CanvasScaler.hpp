// Scales a canvas so that a reference resolution fills the screen, matching the width,
// the height or a blend (0 = width, 1 = height, blended in log space).
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class CanvasScaler : public Cloneable<CanvasScaler> {
 public:
  Vec2 reference_resolution() const { return reference_resolution_; }
  void set_reference_resolution(Vec2 resolution);
  float match_width_or_height() const { return match_width_or_height_; }
  void set_match_width_or_height(float match);

  // The canvas scale factor that fits the reference resolution to a screen of this size.
  float scale_for(int width, int height) const;

  std::string type_name() const override { return "CanvasScaler"; }
  void dump(nlohmann::json& out) const override;

 private:
  Vec2 reference_resolution_{480, 854};
  float match_width_or_height_ = 0;
};

}  // namespace brenvale
