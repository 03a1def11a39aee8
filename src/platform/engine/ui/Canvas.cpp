// Fitting canvases to the screen.
#include "platform/engine/ui/Canvas.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/CanvasScaler.hpp"

namespace brenvale {

void Canvas::set_scale_factor(float s) {
  set_drawn(scale_factor_, s > 0 ? s : 1.0f);
}

void Canvas::fit_screen(int width, int height) {
  if (auto* scaler = node().get_component<CanvasScaler>())
    scale_factor_ = scaler->scale_for(width, height);
  float s = scale_factor_;
  RectTransform& r = node().rect();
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

}  // namespace brenvale
