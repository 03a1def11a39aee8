// The fit of the logo text: a clamp for the centre, then the tightest of the four edges.
#include "workspace/TextFit.hpp"

#include <algorithm>
#include <utility>

namespace brenvale {

void TextFit::Bounds::add(Vec2 p) {
  // Written as comparisons so that a NaN coordinate changes nothing.
  if (p.x < low.x) low.x = p.x;
  if (p.x > high.x) high.x = p.x;
  if (p.y < low.y) low.y = p.y;
  if (p.y > high.y) high.y = p.y;
}

TextFit::TextFit(Rect area, float margin) : TextFit(area, {}, margin) {}

TextFit::TextFit(Rect area, std::vector<Rect> keep_clear, float margin)
    : inner_{area.x + margin, area.y + margin, area.width - 2 * margin, area.height - 2 * margin},
      keep_clear_(std::move(keep_clear)),
      margin_(margin) {}

Rect TextFit::room_for(Vec2 c) const {
  float x0 = inner_.x, x1 = inner_.x_max(), y0 = inner_.y, y1 = inner_.y_max();
  for (const Rect& r : keep_clear_) {
    // The side the centre is on, above and below first: the text runs across.
    if (c.y < r.y - margin_) {
      y1 = std::min(y1, r.y - margin_);
    } else if (c.y > r.y_max() + margin_) {
      y0 = std::max(y0, r.y_max() + margin_);
    } else if (c.x < r.x - margin_) {
      x1 = std::min(x1, r.x - margin_);
    } else if (c.x > r.x_max() + margin_) {
      x0 = std::max(x0, r.x_max() + margin_);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 TextFit::keep_inside(Vec2 centre) const {
  return {std::clamp(centre.x, inner_.x, inner_.x_max()),
          std::clamp(centre.y, inner_.y, inner_.y_max())};
}

float TextFit::scale(const Bounds& drawn, Vec2 centre) const {
  const Rect room = room_for(centre);
  // Scaling about the centre scales every point's distance to it alike, so the extreme
  // points decide. 1 comes first: a NaN factor (an area without bounds) is passed over.
  return std::min({1.0f,
                   room_along(drawn.low.x - centre.x, drawn.high.x - centre.x, room.x - centre.x,
                              room.x_max() - centre.x),
                   room_along(drawn.low.y - centre.y, drawn.high.y - centre.y, room.y - centre.y,
                              room.y_max() - centre.y)});
}

float TextFit::room_along(float drawn_low, float drawn_high, float low, float high) {
  if (!(drawn_low <= drawn_high)) return 1;
  return std::min({1.0f, room(drawn_high, low, high), room(drawn_low, low, high)});
}

float TextFit::room(float d, float low, float high) {
  // The centre is inside, so low <= 0 <= high; a centre on the edge still keeps some size.
  float f = d > high ? high / d : d < low ? low / d : 1;
  return std::max(f, kSmallest);
}

}  // namespace brenvale
