// Hue, saturation and value to red, green and blue and back.
#include "workspace/HsvColour.hpp"

#include <algorithm>
#include <cmath>

namespace brenvale {

namespace {

float wrapped(float h) {
  float w = std::fmod(h, 360.0f);
  if (w < 0) w += 360.0f;
  return w >= 360.0f ? 0.0f : w;  // fmod of a tiny negative can round up to 360
}

}  // namespace

HsvColour HsvColour::from_rgb(Color c) {
  const float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f),
              b = std::clamp(c.b, 0.0f, 1.0f);
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), span = hi - lo;
  HsvColour out{0, hi > 0 ? span / hi : 0, hi};
  if (span <= 0) return out;
  float sector;
  if (hi == r)
    sector = (g - b) / span;
  else if (hi == g)
    sector = 2 + (b - r) / span;
  else
    sector = 4 + (r - g) / span;
  out.h = wrapped(sector * 60.0f);
  return out;
}

Color HsvColour::pure_hue(float h) {
  // Each channel is a trapezoid over the hue circle: full for a third of it, empty for a
  // third, ramps between.
  const float k = wrapped(h) / 60.0f;
  auto channel = [k](float n) {
    float t = std::fmod(n + k, 6.0f);
    return 1 - std::clamp(std::min(t, 4 - t), 0.0f, 1.0f);
  };
  return {channel(5), channel(3), channel(1), 1};
}

Color HsvColour::to_rgb() const {
  const float sat = std::clamp(s, 0.0f, 1.0f), val = std::clamp(v, 0.0f, 1.0f);
  const Color p = pure_hue(h);
  auto mix = [&](float c) { return val * (1 - sat + sat * c); };
  return {mix(p.r), mix(p.g), mix(p.b), 1};
}

}  // namespace brenvale
