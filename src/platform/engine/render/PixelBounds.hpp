// A rectangle of whole frame-buffer pixels: columns [x0, x1) and rows from the top [y0, y1).
// The unit of clipping, of what a draw call touches and of what a frame draws again.
#pragma once

#include <algorithm>

namespace brenvale {

struct PixelBounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelBounds& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1 && !empty() && !o.empty();
  }
  PixelBounds intersection(const PixelBounds& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  PixelBounds united(const PixelBounds& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  friend bool operator==(const PixelBounds&, const PixelBounds&) = default;
};

}  // namespace brenvale
