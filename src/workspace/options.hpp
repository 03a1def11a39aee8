// A layout preset: where the logo text goes, how it is turned, its outline colour and
// gradient, and the warp settings handed to the warp controls. One per preset button.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/ColorGradient.hpp"

namespace brenvale {

class options : public Cloneable<options> {
 public:
  // Anchored position of the logo text's rectangle.
  Vec2 position;
  // Euler angles (degrees) of the logo text's rectangle.
  Vec3 rotation;
  // x goes to the warp controls' X slider, y to their Y slider.
  Vec2 scale{1, 1};
  // Outline colour of the logo text.
  Color32 textmeshcolor{0, 0, 0, 0};
  // The text's four-corner gradient; also becomes switchcolor::DEFAULT.
  ColorGradientPtr color;
  // Value for the warp controls' main slider.
  float angelScaleFactor = 0;
  // Curve mode on (wrap) or off (deform).
  bool wraptype = false;

  std::string type_name() const override { return "options"; }
  void dump(nlohmann::json& out) const override;
};

}  // namespace brenvale
