// Collecting and merging the rectangles of a partial redraw.
#include "platform/engine/render/DirtyRegion.hpp"

#include <limits>

namespace brenvale {

namespace {
// What merging a and b adds to the pixels drawn.
long long growth(const PixelBounds& a, const PixelBounds& b) {
  return a.united(b).area() - a.area() - b.area();
}
}  // namespace

void DirtyRegion::add(PixelBounds b) {
  b = b.intersection(screen_);
  if (b.empty()) return;
  // Merged where one rectangle costs no more than two (overlaps are drawn twice).
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      if (growth(rects_[i], b) > 0) continue;
      b = b.united(rects_[i]);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      merged = true;
      break;
    }
  }
  rects_.push_back(b);
  if (rects_.size() > max_rects_) merge_closest_pair();
}

void DirtyRegion::merge_closest_pair() {
  std::size_t best_i = 0, best_j = 1;
  long long best = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < rects_.size(); ++i)
    for (std::size_t j = i + 1; j < rects_.size(); ++j)
      if (long long g = growth(rects_[i], rects_[j]); g < best) best = g, best_i = i, best_j = j;
  PixelBounds merged = rects_[best_i].united(rects_[best_j]);
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(best_j));
  rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(best_i));
  add(merged);  // it may now overlap others
}

long long DirtyRegion::area() const {
  long long total = 0;
  for (const PixelBounds& r : rects_) total += r.area();
  return total;
}

}  // namespace brenvale
