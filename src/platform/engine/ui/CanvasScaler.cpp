// The scale factor for a screen size.
#include "platform/engine/ui/CanvasScaler.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

namespace brenvale {

float CanvasScaler::scale_for(int width, int height) const {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
  float lw = std::log2(width / reference_resolution.x);
  float lh = std::log2(height / reference_resolution.y);
  return std::exp2(lerp(lw, lh, match_width_or_height));
}

void CanvasScaler::dump(nlohmann::json& out) const {
  out["reference_resolution"] = {reference_resolution.x, reference_resolution.y};
  out["match_width_or_height"] = match_width_or_height;
}

}  // namespace brenvale
