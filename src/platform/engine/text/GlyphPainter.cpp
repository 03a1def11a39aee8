// SDF fill and outline of glyph quads.
#include "platform/engine/text/GlyphPainter.hpp"

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

namespace {

float saturate(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// A value that varies linearly over the screen: a * x + b * y + c (pixels, rows from top).
struct Plane {
  float a = 0, b = 0, c = 0;
  float row(float y) const { return b * y + c; }
};

// The corner colours interpolated at a pixel's centre, worked out only for a pixel that draws.
struct PixelColour {
  const Plane* planes;  // r, g, b, a
  const float* row;     // each plane's value at the row's x = 0
  float px;
  Color get() const {
    return {planes[0].a * px + row[0], planes[1].a * px + row[1], planes[2].a * px + row[2],
            planes[3].a * px + row[3]};
  }
};

// A corner in pixel space with the values interpolated across the triangle.
struct Corner {
  float x, y;
  float values[6];  // u, v, r, g, b, a
};

// Narrows [lo, hi] to the pixels whose centres keep w >= 0 (w > 0 when strict, so that the
// shared diagonal of a quad is drawn once).
void narrow(const Plane& w, float py, bool strict, int& lo, int& hi) {
  float row = w.row(py);
  if (w.a == 0) {
    if (row < 0 || (strict && row <= 0)) hi = lo - 1;
    return;
  }
  float t = std::clamp(-row / w.a - 0.5f, -1e6f, 1e6f);  // pixel index centred where w = 0
  if (w.a > 0) {
    lo =
        std::max(lo, strict ? static_cast<int>(std::floor(t)) + 1 : static_cast<int>(std::ceil(t)));
  } else {
    hi =
        std::min(hi, strict ? static_cast<int>(std::ceil(t)) - 1 : static_cast<int>(std::floor(t)));
  }
}

// The pixels whose centres n corners can enclose: from the first row and column they reach to
// the last.
PixelBounds corner_bounds(const Corner* k, int n) {
  float min_x = k[0].x, max_x = k[0].x, min_y = k[0].y, max_y = k[0].y;
  for (int i = 1; i < n; ++i) {
    min_x = std::min(min_x, k[i].x), max_x = std::max(max_x, k[i].x);
    min_y = std::min(min_y, k[i].y), max_y = std::max(max_y, k[i].y);
  }
  auto lo = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); };
  auto hi = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))); };
  return {lo(min_x), lo(min_y), hi(max_x), hi(max_y)};
}

// Fills a triangle row by row over the pixels it covers; weight strict_edge (opposite that
// corner) excludes its edge.
template <class Shade>
void fill_triangle(Renderer& r, const Corner (&k)[3], int strict_edge, Shade&& shade) {
  float area = (k[1].x - k[0].x) * (k[2].y - k[0].y) - (k[2].x - k[0].x) * (k[1].y - k[0].y);
  if (std::fabs(area) < 1e-8f) return;
  Plane w[3];
  for (int i = 0; i < 3; ++i) {
    const Corner& p = k[(i + 1) % 3];
    const Corner& q = k[(i + 2) % 3];
    w[i] = {(p.y - q.y) / area, (q.x - p.x) / area, (p.x * q.y - q.x * p.y) / area};
  }
  Plane value[6];
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 3; ++i) {
      value[j].a += w[i].a * k[i].values[j];
      value[j].b += w[i].b * k[i].values[j];
      value[j].c += w[i].c * k[i].values[j];
    }
  const PixelBounds box = corner_bounds(k, 3).intersection(r.clip_pixels());
  for (int y = box.y0; y < box.y1; ++y) {
    float py = y + 0.5f;
    int lo = box.x0, hi = box.x1 - 1;
    for (int i = 0; i < 3 && lo <= hi; ++i) narrow(w[i], py, i == strict_edge, lo, hi);
    if (lo > hi) continue;
    // Each pixel's values from the planes themselves, not stepped from where the row's clip
    // starts: a pixel is the same whatever part of the frame is being drawn.
    float row[6];
    for (int j = 0; j < 6; ++j) row[j] = value[j].row(py);
    for (int x = lo; x <= hi; ++x) {
      const float px = x + 0.5f;
      const Vec2 uv{value[0].a * px + row[0], value[1].a * px + row[1]};
      const Color c = shade(uv, PixelColour{value + 2, row + 2, px});
      if (c.a > 0) r.blend(x, y, c);
    }
  }
}

// Screen pixels per glyph texel, from the quad's edges on screen.
float pixels_per_texel(const Corner p[4], const SdfGlyph& glyph) {
  auto dist = [](const Corner& a, const Corner& b) { return std::hypot(a.x - b.x, a.y - b.y); };
  float across = (dist(p[2], p[1]) + dist(p[3], p[0])) * 0.5f / glyph.width;
  float up = (dist(p[1], p[0]) + dist(p[2], p[3])) * 0.5f / glyph.height;
  return std::sqrt(across * up);
}

// The corner at (u, v) of the quad, u across from the left, v down from the top.
Corner inside(const Corner k[4], float u, float v) {
  Corner out{};
  auto mix = [&](float bl, float tl, float tr, float br) {
    float top = tl + (tr - tl) * u, bottom = bl + (br - bl) * u;
    return top + (bottom - top) * v;
  };
  out.x = mix(k[0].x, k[1].x, k[2].x, k[3].x);
  out.y = mix(k[0].y, k[1].y, k[2].y, k[3].y);
  for (int j = 0; j < 6; ++j)
    out.values[j] = mix(k[0].values[j], k[1].values[j], k[2].values[j], k[3].values[j]);
  return out;
}

// Shrinks the quad to the glyph's ink and what the outline band and smoothing need around
// it: most of a distance field's border draws nothing.
void trim_to_ink(Corner k[4], const SdfGlyph& g, float band_texels, float ppt) {
  float outside = (128.0f - SdfGlyph::kInkValue) / 128.0f * FontAsset::kSpread;
  float margin = 1 + std::max(0.0f, band_texels - outside) + 0.5f / ppt;
  float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
  float u0 = std::max(0.0f, g.ink_x0 - margin) / w, u1 = std::min(w, g.ink_x1 + margin) / w;
  float v0 = std::max(0.0f, g.ink_y0 - margin) / h, v1 = std::min(h, g.ink_y1 + margin) / h;
  Corner trimmed[4] = {inside(k, u0, v1), inside(k, u0, v0), inside(k, u1, v0), inside(k, u1, v1)};
  std::copy(trimmed, trimmed + 4, k);
}

// The quad's corners on the target, each with its texture coordinates and its corner colour
// times tint.
void place_corners(const Renderer& renderer, const Mat4& world, const GlyphQuad& quad, Color tint,
                   Corner k[4]) {
  const float h = static_cast<float>(renderer.height());
  const Mat4 placed = renderer.to_target(world);
  for (int i = 0; i < 4; ++i) {
    Vec3 s = placed.multiply_point(quad.corners[i]);
    const Color& c = quad.colors[i];
    k[i] = {s.x,
            h - s.y,
            {quad.uvs[i].x, quad.uvs[i].y, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}};
  }
}

// Draws the quad's two triangles (bottom-left, top-left, top-right and bottom-left, top-right,
// bottom-right; the second leaves out the diagonal the first has drawn, the edge opposite its
// third corner), or while measuring adds their pixels and the digest of what they draw.
template <class Shade>
void fill_quad(Renderer& renderer, const Corner (&k)[4], DrawDigest inputs, Shade&& shade) {
  if (renderer.measuring()) {
    for (const Corner& c : k) {
      inputs.add_all(c.x, c.y);
      for (float v : c.values) inputs.add(v);
    }
    renderer.measure(corner_bounds(k, 4), inputs);
    return;
  }
  fill_triangle(renderer, {k[0], k[1], k[2]}, -1, shade);
  fill_triangle(renderer, {k[0], k[2], k[3]}, 2, shade);
}

// Below this nearest value no bilinear neighbour can reach a band extent texels outside the
// edge (16 values a texel, and a spare texel and a half).
int skip_below(float extent_texels) {
  return static_cast<int>(128.0f - extent_texels * 128.0f / FontAsset::kSpread - 24.0f);
}

// What a silhouette covers at distance d (texels, positive inside its edge).
float silhouette_cover(const GlyphSilhouette& s, float d, float ramp) {
  if (s.reach <= 0) return saturate(0.5f + d / ramp);
  if (d >= 0) return 1;
  float fade = 1 - saturate(-d / s.reach);
  return fade * fade;
}

// The change of texture coordinates along a move of the quad by offset (target pixels, x right
// and rows down), from its edges: the quad taken as the parallelogram they span.
Vec2 uv_along(const Corner k[4], Vec2 offset) {
  const Vec2 across{(k[2].x - k[1].x + k[3].x - k[0].x) * 0.5f,
                    (k[2].y - k[1].y + k[3].y - k[0].y) * 0.5f};  // per unit of u
  const Vec2 down{(k[0].x - k[1].x + k[3].x - k[2].x) * 0.5f,
                  (k[0].y - k[1].y + k[3].y - k[2].y) * 0.5f};  // per unit of v
  const float det = across.x * down.y - down.x * across.y;
  if (std::fabs(det) < 1e-8f) return {0, 0};
  return {(offset.x * down.y - down.x * offset.y) / det,
          (across.x * offset.y - offset.x * across.y) / det};
}

}  // namespace

GlyphStyle GlyphStyle::of(const Material& material) {
  return {material.color("_FaceColor"), material.color("_OutlineColor"),
          material.float_value("_OutlineWidth")};
}

void paint_glyph(Renderer& renderer, const Mat4& world, const GlyphQuad& quad,
                 const SdfGlyph& glyph, const GlyphStyle& style) {
  if (glyph.empty()) return;
  Corner k[4];
  place_corners(renderer, world, quad, style.face, k);
  const float ppt = pixels_per_texel(k, glyph);
  if (!(ppt > 1e-4f)) return;
  // Distances in screen pixels: value 128 is the edge, 255 is one spread inside.
  const float px_per_value = FontAsset::kSpread / 128.0f * ppt;
  const float half_band = std::max(0.0f, style.outline_width) * FontAsset::kSpread * 0.5f * ppt;
  const Color outline = style.outline;
  if (glyph.ink_x1 <= glyph.ink_x0) return;
  trim_to_ink(k, glyph, half_band / ppt, ppt);
  const int skip = skip_below((0.5f + half_band) / ppt);
  const std::uint8_t* texels = glyph.distance.data();
  const int gw = glyph.width, gh = glyph.height;
  auto shade = [&](Vec2 uv, const PixelColour& colour) -> Color {
    int nx = std::clamp(static_cast<int>(uv.x * gw), 0, gw - 1);
    int ny = std::clamp(static_cast<int>(uv.y * gh), 0, gh - 1);
    if (texels[ny * gw + nx] < skip) return {0, 0, 0, 0};
    float d = (glyph.sample(uv.x, uv.y) - 128.0f) * px_per_value;  // positive inside
    float cover = saturate(0.5f + d + half_band);
    if (cover <= 0) return {0, 0, 0, 0};
    float face = saturate(0.5f + d - half_band);
    const Color fill = colour.get();
    // Premultiplied mix of the fill inside the band and the outline over the band.
    float fa = fill.a * face;
    float oa = outline.a * (cover - face);
    float a = fa + oa;
    if (a <= 0) return {0, 0, 0, 0};
    float inv = 1.0f / a;
    return {(fill.r * fa + outline.r * oa) * inv, (fill.g * fa + outline.g * oa) * inv,
            (fill.b * fa + outline.b * oa) * inv, a};
  };
  DrawDigest inputs;
  inputs.add(&glyph).add_all(px_per_value, half_band, outline.r, outline.g, outline.b, outline.a);
  fill_quad(renderer, k, inputs, shade);
}

void paint_silhouette(Renderer& renderer, const Mat4& world, const GlyphQuad& quad,
                      const SdfGlyph& glyph, const GlyphSilhouette& s) {
  if (glyph.empty() || glyph.ink_x1 <= glyph.ink_x0 || s.colour.a <= 0) return;
  Corner k[4];
  place_corners(renderer, world, quad, {1, 1, 1, 1}, k);
  const float ppt = pixels_per_texel(k, glyph);
  if (!(ppt > 1e-4f)) return;
  for (Corner& c : k) c.x += s.offset.x, c.y -= s.offset.y;
  const float ramp = std::max(s.ramp, 1.0f / ppt);  // at least a pixel, so edges are smooth
  const float extent = s.edge + (s.reach > 0 ? s.reach : ramp * 0.5f);
  trim_to_ink(k, glyph, extent, ppt);
  const int skip = skip_below(extent);
  const float texels_per_value = FontAsset::kSpread / 128.0f;
  const std::uint8_t* texels = glyph.distance.data();
  const int gw = glyph.width, gh = glyph.height;
  const Color colour = s.colour;
  auto shade = [&](Vec2 uv, const PixelColour&) -> Color {
    int nx = std::clamp(static_cast<int>(uv.x * gw), 0, gw - 1);
    int ny = std::clamp(static_cast<int>(uv.y * gh), 0, gh - 1);
    if (texels[ny * gw + nx] < skip) return {0, 0, 0, 0};
    float d = (glyph.sample(uv.x, uv.y) - 128.0f) * texels_per_value + s.edge;
    float cover = silhouette_cover(s, d, ramp);
    return {colour.r, colour.g, colour.b, cover > 0 ? colour.a * cover : 0};
  };
  DrawDigest inputs;
  inputs.add(&glyph).add_all(s.edge, ramp, s.reach, colour.r, colour.g, colour.b, colour.a);
  fill_quad(renderer, k, inputs, shade);
}

void paint_sweep(Renderer& renderer, const Mat4& world, const GlyphQuad& quad,
                 const SdfGlyph& glyph, const GlyphSweep& s) {
  if (glyph.empty() || glyph.ink_x1 <= glyph.ink_x0 || s.colour.a <= 0) return;
  Corner k[4];
  place_corners(renderer, world, quad, {1, 1, 1, 1}, k);
  const float ppt = pixels_per_texel(k, glyph);
  if (!(ppt > 1e-4f)) return;
  const Vec2 end = uv_along(k, {s.offset.x, -s.offset.y});
  const float w = static_cast<float>(glyph.width), h = static_cast<float>(glyph.height);
  // Texels along the sweep, and the least step a sample may take: half a pixel.
  const float length = std::hypot(end.x * w, end.y * h);
  const float least = length > 0 ? 0.5f / (ppt * length) : 1;
  // The ink's box grown by the smoothing and the sweep; its corners extrapolate the quad.
  const float margin = 1 + std::max(0.0f, s.edge) + 0.5f / ppt;
  const float u0 = (glyph.ink_x0 - margin) / w, u1 = (glyph.ink_x1 + margin) / w;
  const float v0 = (glyph.ink_y0 - margin) / h, v1 = (glyph.ink_y1 + margin) / h;
  const float lo_u = std::max(0.0f, u0) + std::min(0.0f, end.x);
  const float hi_u = std::min(1.0f, u1) + std::max(0.0f, end.x);
  const float lo_v = std::max(0.0f, v0) + std::min(0.0f, end.y);
  const float hi_v = std::min(1.0f, v1) + std::max(0.0f, end.y);
  Corner swept[4] = {inside(k, lo_u, hi_v), inside(k, lo_u, lo_v), inside(k, hi_u, lo_v),
                     inside(k, hi_u, hi_v)};
  const float px_per_value = FontAsset::kSpread / 128.0f * ppt;
  const float edge_px = s.edge * ppt;
  const Color c = s.colour;
  // Along the way back from the pixel to where the glyph stood, the first place the
  // silhouette covers it: a sample may step as far as the field says is clear.
  auto shade = [&](Vec2 uv, const PixelColour&) -> Color {
    float cover = 0, at = 0;
    for (float t = 0;; t = std::min(1.0f, t)) {
      const float su = uv.x - end.x * t, sv = uv.y - end.y * t;
      float d = -1e6f;
      if (su > -0.5f && su < 1.5f && sv > -0.5f && sv < 1.5f)
        d = (glyph.sample(su, sv) - 128.0f) * px_per_value + edge_px;
      const float here = saturate(0.5f + d);
      if (here > cover) cover = here, at = t;
      if (cover >= 1 || t >= 1) break;
      t += std::max(least, -d / (ppt * std::max(length, 1e-6f)));
    }
    if (cover <= 0) return {0, 0, 0, 0};
    const float shade_at = 1 - (1 - s.end_shade) * at;
    return {c.r * shade_at, c.g * shade_at, c.b * shade_at, c.a * cover};
  };
  DrawDigest inputs;
  inputs.add(&glyph).add_all(s.edge, s.end_shade, end.x, end.y, c.r, c.g, c.b, c.a);
  fill_quad(renderer, swept, inputs, shade);
}

}  // namespace brenvale
