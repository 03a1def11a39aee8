// A four-corner colour gradient preset. Presets are shared by reference: a preset changed in
// place shows on every label that holds it (the label compares it before each frame).
#pragma once

#include <memory>

#include "platform/core/Math.hpp"

namespace brenvale {

struct ColorGradient {
  Color top_left{1, 1, 1, 1};
  Color top_right{1, 1, 1, 1};
  Color bottom_left{1, 1, 1, 1};
  Color bottom_right{1, 1, 1, 1};

  // One colour on all four corners.
  static ColorGradient solid(Color c) { return {c, c, c, c}; }
  // Top colour over bottom colour.
  static ColorGradient vertical(Color top, Color bottom) { return {top, top, bottom, bottom}; }
  friend bool operator==(const ColorGradient&, const ColorGradient&) = default;
};

using ColorGradientPtr = std::shared_ptr<ColorGradient>;

}  // namespace brenvale
