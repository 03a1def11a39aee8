// The part of a frame to draw again: a few rectangles within the screen, which may overlap
// (an overlap is drawn twice, the same both times). Two are merged where one costs no more,
// and past a handful the pair that grows least, so each redraw pass is worth its overhead.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/render/PixelBounds.hpp"

namespace brenvale {

class DirtyRegion {
 public:
  explicit DirtyRegion(PixelBounds screen, std::size_t max_rects = 6)
      : screen_(screen), max_rects_(max_rects) {}

  // Adds the part of b on the screen.
  void add(PixelBounds b);
  const std::vector<PixelBounds>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  long long area() const;

 private:
  void merge_closest_pair();

  PixelBounds screen_;
  std::size_t max_rects_;
  std::vector<PixelBounds> rects_;
};

}  // namespace brenvale
