// The geometry of each warp shape. The arc and the squeeze keep the warp engine's order of
// float operations, so that they bend to the same bits as they always have.
#include "warp/GlyphWarp.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brenvale {

namespace {

// The curve's height at the glyph's middle and just after it: the arc's lift and slope, the
// squeeze's factors.
struct CurveAt {
  float x1 = 0;  // the place across just after the middle (0 to 1)
  float y0 = 0, y1 = 0;
};

CurveAt curve_at(const Warp& warp, const WarpRun& run, float mid) {
  CurveAt c;
  float x0 = (mid - run.min_x) / run.width;
  c.x1 = x0 + 0.0001f;
  c.y0 = warp.curve->evaluate(x0) * warp.bend;
  c.y1 = warp.curve->evaluate(c.x1) * warp.bend;
  return c;
}

// The share of the way from low to high (0 where the span is empty).
float share(float v, float low, float high) {
  return high > low ? (v - low) / (high - low) : 0.0f;
}

}  // namespace

GlyphWarp::GlyphWarp(const Warp& warp, const WarpRun& run, const WarpGlyph& glyph)
    : shape_(warp.shape), glyph_(glyph), mid_((glyph.left + glyph.right) * 0.5f) {
  switch (shape_) {
    case WarpShape::Arc:
      set_arc(warp, run);
      break;
    case WarpShape::Squeeze:
      set_squeeze(warp, run);
      break;
    case WarpShape::Circle:
      set_circle(warp, run);
      break;
    case WarpShape::Wave:
      set_wave(warp, run);
      break;
  }
}

void GlyphWarp::set_arc(const Warp& warp, const WarpRun& run) {
  const CurveAt c = curve_at(warp, run, mid_);
  // The slope's angle from its arccos, on the side the slope rises to.
  Vec3 slope{run.min_x + run.width * c.x1 - mid_, c.y1 - c.y0, 0};
  float a = std::acos(slope.x / slope.length()) * kRad2Deg;
  float z = cross({1, 0, 0}, slope).z;
  float angle = (z > 0 ? a : 360 - a) * kDeg2Rad;
  cos_ = std::cos(angle);
  sin_ = std::sin(angle);
  move_ = {0, c.y0};
}

void GlyphWarp::set_squeeze(const Warp& warp, const WarpRun& run) {
  const CurveAt c = curve_at(warp, run, mid_);
  const int half = run.count / 2;
  if (glyph_.index == half) {
    std::fill(std::begin(factors_), std::end(factors_), c.y0);
    return;
  }
  // The first half's tops lean in one way, the second half's the other.
  const float lean = glyph_.index < half ? 0.05f : -0.05f;
  factors_[0] = c.y1;
  factors_[1] = c.y1 + lean;
  factors_[2] = c.y1;
  factors_[3] = c.y1 - lean;
}

void GlyphWarp::set_circle(const Warp& warp, const WarpRun& run) {
  const double radius = circle_radius(warp.bend, run);
  if (!(radius > 0) || !std::isfinite(radius)) {
    flat_ = true;
    return;
  }
  // Up is away from the middle for a hump, towards it for a dip.
  const double up = warp.bend > 0 ? 1 : -1;
  const double mid = mid_, baseline = glyph_.baseline, run_baseline = run.baseline;
  const double centre_x = double{run.min_x} + double{run.width} * 0.5;
  const double centre_y = run_baseline - up * radius;
  const double turn = (mid - centre_x) / radius;
  // A later line lies on a circle of its own, as far inside (or outside) as it is below.
  const double from_centre = radius + up * (baseline - run_baseline);
  const double x = centre_x + from_centre * std::sin(turn);
  const double y = centre_y + up * from_centre * std::cos(turn);
  cos_ = static_cast<float>(std::cos(-up * turn));
  sin_ = static_cast<float>(std::sin(-up * turn));
  move_ = {static_cast<float>(x - mid), static_cast<float>(y - baseline)};
}

double GlyphWarp::circle_radius(float bend, const WarpRun& run) {
  if (bend == 0 || !std::isfinite(bend)) return std::numeric_limits<double>::infinity();
  const double smallest = (bend > 0 ? kSmallestHumpRadius : kSmallestDipRadius) * double{run.size};
  const double tightest = std::max(double{run.width} / kLongestTurn, smallest);
  return tightest * double{kFullBend} / std::abs(double{bend});
}

void GlyphWarp::set_wave(const Warp& warp, const WarpRun& run) {
  const double amplitude = wave_amplitude(warp.bend, run.size);
  if (amplitude == 0 || !(run.width > 0)) {
    flat_ = true;
    return;
  }
  // One wavelength over the run; the glyph rides the wave at its middle, upright.
  const double k = 2 * std::numbers::pi / double{run.width};
  const double phase = k * (double{mid_} - double{run.min_x});
  move_ = {0, static_cast<float>(amplitude * std::sin(phase))};
}

float GlyphWarp::wave_amplitude(float bend, float size) {
  return bend / kFullBend * kFullWave * size;
}

Vec3 GlyphWarp::apply(Vec3 p) const {
  if (flat_) return p;
  return shape_ == WarpShape::Squeeze ? squeezed(p) : turned(p);
}

Vec3 GlyphWarp::turned(Vec3 p) const {
  float x = p.x - mid_, y = p.y - glyph_.baseline;
  return {(x * cos_ - y * sin_ + move_.x) + mid_, (x * sin_ + y * cos_ + move_.y) + glyph_.baseline,
          p.z};
}

Vec3 GlyphWarp::squeezed(Vec3 p) const {
  const float u = share(p.x, glyph_.left, glyph_.right);
  const float v = share(p.y, glyph_.bottom, glyph_.top);
  // Exactly a corner's own factor at that corner.
  const float factor = (1 - u) * (1 - v) * factors_[0] + (1 - u) * v * factors_[1] +
                       u * v * factors_[2] + u * (1 - v) * factors_[3];
  return {(p.x - mid_) + mid_, ((p.y - glyph_.baseline) + glyph_.baseline) * factor, p.z};
}

}  // namespace brenvale
