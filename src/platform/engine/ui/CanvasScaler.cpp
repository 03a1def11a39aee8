// The scale factor for a screen size.
#include "platform/engine/ui/CanvasScaler.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace brenvale {

// Turns a screen size into one scale factor by blending the width and height ratios, or gives 1
// when either side of the reference resolution is zero or negative.
void CanvasScaler::set_reference_resolution(Vec2 resolution) {
  set_drawn(reference_resolution_, resolution);
}

void CanvasScaler::set_match_width_or_height(float match) {
  set_drawn(match_width_or_height_, match);
}

float CanvasScaler::scale_for(int width, int height) const {
  if (reference_resolution_.x <= 0 || reference_resolution_.y <= 0) return 1;
  float lw = std::log2(width / reference_resolution_.x);
  float lh = std::log2(height / reference_resolution_.y);
  // A 960x854 screen over a 480x854 reference gives logs 1 and 0, so a match of 0.5 yields 2^0.5,
  // about 1.41.
  return std::exp2(lerp(lw, lh, match_width_or_height_));
}

void CanvasScaler::dump(nlohmann::json& out) const {
  out["reference_resolution"] = {reference_resolution_.x, reference_resolution_.y};
  out["match_width_or_height"] = match_width_or_height_;
}

}  // namespace brenvale
