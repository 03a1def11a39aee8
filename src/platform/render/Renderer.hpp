// The software rasteriser: draws the live tree, in order, into an RGBA frame buffer of
// screen pixels. Geometry comes in a node's local units with its world matrix (orthographic:
// only the matrix's x and y rows matter). Every edge is anti-aliased from a distance field.
// The frame buffer's rows are stored top first; screen y counts from the bottom.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"

namespace brenvale {

class Node;
namespace detail {
struct BoxRaster;
struct BoxRow;
}  // namespace detail

// How a rectangle is filled: a vertical gradient (or one colour), rounded corners, a border,
// and an optional texture multiplied by the fill.
struct BoxStyle {
  Color top{1, 1, 1, 1};
  Color bottom{1, 1, 1, 1};
  float corner_radius = 0;  // local units
  float border_width = 0;   // local units, drawn inside the edge
  Color border{0, 0, 0, 0};
  const Texture* texture = nullptr;
  Rect uv{0, 0, 1, 1};  // texture coordinates, v down
  static BoxStyle solid(Color c) { return {c, c}; }
};

// One corner of a triangle in screen pixels with what is interpolated across it.
struct RasterVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

class Renderer {
 public:
  void resize(int width, int height);
  int width() const { return target_.width(); }
  int height() const { return target_.height(); }
  const Texture& target() const { return target_; }
  void set_clear_color(Color c) { clear_color_ = c; }
  void clear();

  // Draws a node and its live descendants in order (components first, then children).
  void draw_tree(Node& node);

  void draw_box(const Mat4& world, Rect local, const BoxStyle& style);

  // Fills a screen-space triangle; shade(uv, color) returns the straight-alpha colour.
  template <class Shade>
  void draw_triangle(const RasterVertex v[3], Shade&& shade);

  // Blends a straight-alpha colour over the pixel at (x, row) where row counts from the top.
  void blend(int x, int row, Color c) {
    if (c.a <= 0) return;
    std::uint8_t* p = target_.data() + row * target_.stride() + x * 4;
    float a = std::min(c.a, 1.0f);
    float k = 1 - a;
    auto mix = [a, k](float src, std::uint8_t dst) {
      return static_cast<std::uint8_t>(std::clamp(src, 0.0f, 1.0f) * 255 * a + dst * k + 0.5f);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = 255;
  }

  // Clipping by screen rectangles (origin bottom-left); nested clips intersect.
  void push_clip(Rect screen);
  void pop_clip();
  // The pixels drawing may touch now: columns [x0, x1) and rows from the top [y0, y1).
  struct PixelBounds {
    int x0, y0, x1, y1;
  };
  PixelBounds clip_pixels() const {
    Clip c = clip();
    return {c.x0, c.y0, c.x1, c.y1};
  }

  // Pixels of a screen rectangle (origin bottom-left) as 24-bit RGB, top row first; the
  // size is truncated to whole pixels; pixels off the screen read black.
  TexturePtr read_pixels(Rect rect) const;

  // Drawn after the tree every frame (advert overlays, choosers).
  std::vector<std::function<void(Renderer&)>>& overlays() { return overlays_; }

 private:
  struct Clip {
    int x0, y0, x1, y1;  // pixel bounds, rows from the top, exclusive ends
  };
  Clip clip() const;
  // Draws the wholly covered middle of a row of an unrotated box; returns its pixel span.
  std::pair<int, int> draw_middle(const detail::BoxRaster& box, const detail::BoxRow& row, int y,
                                  int x0, int x1);

  Texture target_{1, 1, PixelFormat::RGBA32};
  Color clear_color_{0.06f, 0.06f, 0.09f, 1};
  std::vector<Clip> clips_;
  std::vector<std::function<void(Renderer&)>> overlays_;
};

template <class Shade>
void Renderer::draw_triangle(const RasterVertex v[3], Shade&& shade) {
  const int h = height();
  // Work in pixel space with rows from the top.
  Vec2 p[3];
  for (int i = 0; i < 3; ++i) p[i] = {v[i].position.x, h - v[i].position.y};
  float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (std::fabs(area) < 1e-8f) return;
  Clip c = clip();
  int x0 = std::max(c.x0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
  int x1 = std::min(c.x1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
  int y0 = std::max(c.y0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
  int y1 = std::min(c.y1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
  float inv = 1.0f / area;
  for (int y = y0; y < y1; ++y) {
    float py = y + 0.5f;
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f;
      float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) * inv;
      float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) * inv;
      float w2 = 1.0f - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      Vec2 uv{v[0].uv.x * w0 + v[1].uv.x * w1 + v[2].uv.x * w2,
              v[0].uv.y * w0 + v[1].uv.y * w1 + v[2].uv.y * w2};
      Color col{v[0].color.r * w0 + v[1].color.r * w1 + v[2].color.r * w2,
                v[0].color.g * w0 + v[1].color.g * w1 + v[2].color.g * w2,
                v[0].color.b * w0 + v[1].color.b * w1 + v[2].color.b * w2,
                v[0].color.a * w0 + v[1].color.a * w1 + v[2].color.a * w2};
      blend(x, y, shade(uv, col));
    }
  }
}

}  // namespace brenvale
