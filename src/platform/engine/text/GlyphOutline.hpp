// A glyph's outline as FreeType gives it, its curves cut into straight pieces short enough
// that no piece strays more than kFlatness texels from the curve: closed contours in texels
// of the sampling size, x right and y up from the pen on the baseline, as the distance fields
// are made from. Filled by the non-zero rule.
#pragma once

#include <vector>

#include "platform/core/Math.hpp"

namespace brenvale {

struct GlyphOutline {
  static constexpr float kFlatness = 0.004f;
  std::vector<std::vector<Vec2>> contours;
  bool empty() const { return contours.empty(); }
};

}  // namespace brenvale
