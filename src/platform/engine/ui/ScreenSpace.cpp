// Screen rectangles of UI rectangles.
#include "platform/engine/ui/ScreenSpace.hpp"

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/CanvasScaler.hpp"

namespace brenvale {

// Computes screen rectangles from a node's world position and its size times the lossy scale, and
// compares canvas units with pixels. Nothing is stored, so each call reflects the node as it
// stands.
Rect ScreenSpace::centred(const Node& t) {
  const RectTransform& r = t.rect();
  Vec3 scale = r.lossy_scale();
  Vec2 size{r.rect().width * scale.x, r.rect().height * scale.y};
  Vec3 p = r.world_position();
  return {p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
}

Rect ScreenSpace::from_top_left(const Node& t) {
  const RectTransform& r = t.rect();
  Vec3 scale = r.lossy_scale();
  Vec2 size{r.rect().width * scale.x, r.rect().height * scale.y};
  Vec3 p = r.world_position();
  Engine* e = t.engine();
  float screen_height = e ? static_cast<float>(e->screen_height()) : 0.0f;
  Vec2 pivot = r.pivot();
  // Flips y: on a screen 1000 high, a rectangle 200 high with its pivot at 0.5 and p.y at 300 has
  // its top at 1000 - 300 - 100 = 600.
  return {p.x - size.x * pivot.x, screen_height - p.y - size.y * (1 - pivot.y), size.x, size.y};
}

float ScreenSpace::canvas_ratio(int screen_width, const CanvasScaler* scaler) {
  if (!scaler) return 1.0f;
  return static_cast<float>(screen_width) / scaler->reference_resolution().x;
}

Vec2 ScreenSpace::fit_size(const Node& t, float ratio) {
  Rect r = t.rect().rect();
  return {r.width * ratio, r.height * ratio};
}

}  // namespace brenvale
