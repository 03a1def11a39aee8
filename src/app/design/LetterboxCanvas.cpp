// Fitting the design inside the screen.
#include "app/design/LetterboxCanvas.hpp"

#include <algorithm>

#include "platform/engine/scene/Node.hpp"

namespace brenvale {

void LetterboxCanvas::fit_screen(int width, int height) {
  float s = std::min(width / reference_.x, height / reference_.y);
  set_scale_factor(s);
  RectTransform& r = node().rect();
  Vec2 pos{width * 0.5f, height * 0.5f};
  Vec3 scale{s, s, s};
  // Only touch the rectangle when it moves, so an idle frame stays idle.
  if (r.size_delta() == reference_ && r.anchored_position() == pos && r.local_scale() == scale)
    return;
  r.place({0, 0}, pos, reference_);
  r.set_local_scale(scale);
}

}  // namespace brenvale
