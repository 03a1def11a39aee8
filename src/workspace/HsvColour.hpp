// A colour as hue, saturation and value, the picker's terms. Hue in degrees, any number
// (it wraps: 360 is red again); saturation and value in [0, 1]. A grey has no hue of its own:
// from_rgb gives it 0.
#pragma once

#include "platform/core/Math.hpp"

namespace brenvale {

struct HsvColour {
  float h = 0;
  float s = 0;
  float v = 1;

  // Hue in [0, 360); alpha is not kept.
  static HsvColour from_rgb(Color c);
  // Opaque; saturation and value are clamped to [0, 1] first.
  Color to_rgb() const;
  // The fully saturated, full-value colour of the hue.
  static Color pure_hue(float h);

  friend bool operator==(const HsvColour&, const HsvColour&) = default;
};

}  // namespace brenvale
