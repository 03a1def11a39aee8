// Fitting canvases to the screen.
#include "platform/ui/Canvas.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/scene/Node.hpp"

namespace brenvale {

void Canvas::set_scale_factor(float s) {
  scale_factor_ = s > 0 ? s : 1;
  changed();
}

void Canvas::fit_screen(int width, int height) {
  // A scaler on the same node overrides whatever set_scale_factor stored.
  if (auto* scaler = node().get_component<CanvasScaler>())
    scale_factor_ = scaler->scale_for(width, height);
  float s = scale_factor_;
  RectTransform& r = node().rect();
  // The size is divided by the scale that is applied again below: 1920 by 1080 at scale 2 gives a
  // 960 by 540 rectangle that still covers the screen.
  Vec2 size{width / s, height / s};
  Vec2 pos{width * 0.5f, height * 0.5f};
  Vec3 scale{s, s, s};
  // Only touch the rectangle when it moves, so an idle frame stays idle.
  if (r.size_delta() == size && r.anchored_position() == pos && r.local_scale() == scale) return;
  r.place({0, 0}, pos, size);
  r.set_local_scale(scale);
}

void Canvas::dump(nlohmann::json& out) const {
  out["scale_factor"] = scale_factor_;
}

float CanvasScaler::scale_for(int width, int height) const {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0) return 1;
  // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 give 1 and -1, so
  // a match of 0.5 yields scale 1, where averaging the ratios would give 1.25.
  float lw = std::log2(width / reference_resolution.x);
  float lh = std::log2(height / reference_resolution.y);
  return std::exp2(lerp(lw, lh, match_width_or_height));
}

void CanvasScaler::dump(nlohmann::json& out) const {
  out["reference_resolution"] = {reference_resolution.x, reference_resolution.y};
  out["match_width_or_height"] = match_width_or_height;
}

}  // namespace brenvale
