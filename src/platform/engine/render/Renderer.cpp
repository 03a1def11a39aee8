// Boxes, blending, clipping and read-back of the software rasteriser.
#include "platform/engine/render/Renderer.hpp"

#include <cstring>
#include <limits>
#include <utility>

namespace brenvale {

namespace {

float saturate(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance from p to a rounded rectangle (negative inside), in local units.
float rounded_rect_distance(Vec2 p, Rect r, float radius) {
  Vec2 c = r.center();
  float hx = r.width * 0.5f, hy = r.height * 0.5f;
  radius = std::min({radius, hx, hy});
  float qx = std::fabs(p.x - c.x) - (hx - radius);
  float qy = std::fabs(p.y - c.y) - (hy - radius);
  float outside =
      std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The span of x (pixel centres) for which a + b*x lies in [lo, hi].
void narrow_span(float a, float b, float lo, float hi, float& x0, float& x1) {
  if (std::fabs(b) < 1e-12f) {
    if (a < lo || a > hi) x1 = x0 - 1;  // empty
    return;
  }
  float t0 = (lo - a) / b, t1 = (hi - a) / b;
  if (t0 > t1) std::swap(t0, t1);
  x0 = std::max(x0, t0);
  x1 = std::min(x1, t1);
}

// Half the width of a rounded rectangle (centred at 0) at height y from its centre, or -1
// where y is outside it.
float half_width_at(float y, float hx, float hy, float radius) {
  float ay = std::fabs(y);
  if (hx <= 0 || hy <= 0 || ay > hy) return -1;
  radius = std::clamp(radius, 0.0f, std::min(hx, hy));
  float straight = hy - radius;
  if (ay <= straight) return hx;
  float dy = ay - straight;
  return hx - radius + std::sqrt(std::max(0.0f, radius * radius - dy * dy));
}

// Fills n words with one: a run of them written once, then copied on in runs that stay in the
// first level of cache, which the library's copy moves with the widest stores the machine has
// (a plain loop of 32-bit stores is not vectorised at this optimisation level).
void fill_words(std::uint32_t* w, std::size_t n, std::uint32_t word) {
  constexpr std::size_t kFirst = 16, kRun = 1024;
  const std::size_t first = std::min(n, kFirst);
  for (std::size_t i = 0; i < first; ++i) w[i] = word;
  for (std::size_t done = first; done < n;) {
    const std::size_t k = std::min({done, kRun, n - done});
    std::memcpy(w + done, w, k * 4);
    done += k;
  }
}

// Fills pixels [x0, x1) of a row with one straight-alpha colour over opaque pixels.
void fill_span(std::uint8_t* row, int x0, int x1, Color c) {
  if (x1 <= x0 || c.a <= 0) return;
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): saturated to >= 0, where + 0.5 rounds half up
  auto to8 = [](float v) { return static_cast<unsigned>(saturate(v) * 255 + 0.5f); };
  unsigned r = to8(c.r), g = to8(c.g), b = to8(c.b), a = to8(c.a);
  std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x0) * 4;
  if (a >= 255) {
    // One 32-bit pattern, copied: the frame buffer's pixels are 4 bytes, R G B A in order.
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b), 255};
    std::uint32_t word;
    std::memcpy(&word, px, 4);
    fill_words(reinterpret_cast<std::uint32_t*>(p), static_cast<std::size_t>(x1 - x0), word);
    return;
  }
  unsigned ra = r * a, ga = g * a, ba = b * a, k = 255 - a;
  for (int x = x0; x < x1; ++x, p += 4) {
    p[0] = static_cast<std::uint8_t>((ra + p[0] * k + 127) / 255);
    p[1] = static_cast<std::uint8_t>((ga + p[1] * k + 127) / 255);
    p[2] = static_cast<std::uint8_t>((ba + p[2] * k + 127) / 255);
    p[3] = 255;
  }
}

// Pixel index of a screen coordinate, kept within int range for off-screen geometry.
int pixel_floor(float v) {
  return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f)));
}
int pixel_ceil(float v) {
  return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f)));
}

DrawDigest box_inputs(const Mat4& m, Rect r, const BoxStyle& st) {
  DrawDigest d;
  d.add_all(m.m[0][0], m.m[0][1], m.m[0][3], m.m[1][0], m.m[1][1], m.m[1][3]);
  d.add_all(r.x, r.y, r.width, r.height, st.corner_radius, st.border_width);
  for (const Color& c : {st.top, st.bottom, st.border}) d.add_all(c.r, c.g, c.b, c.a);
  d.add(st.texture).add_all(st.uv.x, st.uv.y, st.uv.width, st.uv.height);
  if (st.tint) d.add_all(st.tint->r, st.tint->g, st.tint->b);
  return d;
}

}  // namespace

void Renderer::resize(int width, int height) {
  resize(width, height, {0, 0, width, height});
}

void Renderer::resize(int width, int height, PixelBounds stored) {
  width = std::max(1, width);
  height = std::max(1, height);
  stored = stored.intersection({0, 0, width, height});
  if (stored.empty()) stored = {};
  if (width == width_ && height == height_ && stored == stored_) return;
  width_ = width;
  height_ = height;
  stored_ = stored;
  target_ = Texture(std::max(1, stored.x1 - stored.x0), std::max(1, stored.y1 - stored.y0),
                    PixelFormat::RGBA32);
  clips_.clear();
  region_ = stored_;
}

void Renderer::draw_into(Renderer& whole, PixelBounds region) {
  into_ = &whole.buffer();
  shared_textured_ = &whole.textured();
  width_ = whole.width_;
  height_ = whole.height_;
  stored_ = whole.stored_;
  clear_color_ = whole.clear_color_;
  view_origin_ = whole.view_origin_;
  view_scale_ = whole.view_scale_;
  keeps_alpha_ = false;
  measuring_ = false;
  clips_.clear();
  set_region(region);
}

void Renderer::clear() {
  if (keeps_alpha_) {
    buffer().fill({0, 0, 0, 0});
    return;
  }
  Color32 c = to_color32(clear_color_);
  c.a = 255;
  if (region_.empty()) return;
  if (region_ == stored_) {
    fill_span(buffer().data(), 0, static_cast<int>(buffer().size_bytes() / 4), to_color(c));
    return;
  }
  for (int y = region_.y0; y < region_.y1; ++y)
    fill_span(pixel(region_.x0, y), 0, region_.x1 - region_.x0, to_color(c));
}

void Renderer::blend_over(std::uint8_t* p, Color c, float a) {
  const float below = p[3] / 255.0f * (1 - a);
  const float out = a + below;
  auto mix = [a, below, out](float src, std::uint8_t dst) {
    float v = (std::clamp(src, 0.0f, 1.0f) * 255 * a + dst * below) / out;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): non-negative, so + 0.5 rounds half up
    return static_cast<std::uint8_t>(v + 0.5f);
  };
  p[0] = mix(c.r, p[0]);
  p[1] = mix(c.g, p[1]);
  p[2] = mix(c.b, p[2]);
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): non-negative, so + 0.5 rounds half up
  p[3] = static_cast<std::uint8_t>(out * 255 + 0.5f);
}

void Renderer::set_view(Vec2 origin, float scale) {
  view_origin_ = origin;
  view_scale_ = scale;
}

Mat4 Renderer::to_target(const Mat4& world) const {
  if (view_scale_ == 1 && view_origin_ == Vec2{0, 0}) return world;
  Mat4 view = Mat4::trs({-view_origin_.x * view_scale_, -view_origin_.y * view_scale_, 0}, {},
                        {view_scale_, view_scale_, 1});
  return view * world;
}

Renderer::Clip Renderer::clip() const {
  if (clips_.empty()) return region_;
  return clips_.back();
}

void Renderer::set_region(PixelBounds region) {
  region_ = region.intersection(stored_);
}

void Renderer::begin_record(std::uint64_t seed) {
  record_bounds_ = {};
  record_digest_ = DrawDigest{};
  record_digest_.add(seed);
}

void Renderer::measure(PixelBounds touched, const DrawDigest& inputs) {
  Clip c = clip();
  record_digest_.add(inputs.value())
      .add_all(static_cast<std::uint64_t>(c.x0), static_cast<std::uint64_t>(c.y0),
               static_cast<std::uint64_t>(c.x1), static_cast<std::uint64_t>(c.y1));
  PixelBounds t = touched.intersection(c);
  if (!t.empty()) record_bounds_ = record_bounds_.united(t);
}

void Renderer::push_clip(Rect screen) {
  const Rect s{(screen.x - view_origin_.x) * view_scale_, (screen.y - view_origin_.y) * view_scale_,
               screen.width * view_scale_, screen.height * view_scale_};
  Clip outer = clip();
  int h = height();
  Clip c{static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(h - s.y_max())),
         static_cast<int>(std::ceil(s.x_max())), static_cast<int>(std::ceil(h - s.y))};
  clips_.push_back({std::max(c.x0, outer.x0), std::max(c.y0, outer.y0), std::min(c.x1, outer.x1),
                    std::min(c.y1, outer.y1)});
}

void Renderer::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

namespace detail {

// The local point of a row's pixel centres: x = lx_a + lx_b * sx, y = ly_a + ly_b * sx.
struct BoxRow {
  float lx_a, lx_b, ly_a, ly_b;
};

// One box being drawn: the inverse of its matrix (screen pixel, rows from the top, to local)
// and its style, with what each pixel needs.
struct BoxRaster {
  Rect r;
  const BoxStyle& st;
  float ia, ib, ic, id, tx, ty;  // local = inv * (screen - t)
  float px_per_unit;

  BoxRow row(int y) const {
    float sy = y + 0.5f - ty;
    return {ib * sy - ia * tx, ia, id * sy - ic * tx, ic};
  }

  Color shade(Vec2 p, float dist_px) const {
    Color col = lerp(st.bottom, st.top, saturate((p.y - r.y) / r.height));
    if (st.texture) {
      float u = st.uv.x + (p.x - r.x) / r.width * st.uv.width;
      float v = st.uv.y + (1 - (p.y - r.y) / r.height) * st.uv.height;
      Color s = BoxStyle::tinted(st.texture->sample(u, v), st.tint);
      col = {col.r * s.r, col.g * s.g, col.b * s.b, col.a * s.a};
    }
    if (st.border_width > 0 && st.border.a > 0) {
      float inner = dist_px + st.border_width * px_per_unit;
      col = lerp(col, st.border, saturate(0.5f + inner));
    }
    return col;
  }
};

}  // namespace detail

namespace {

// The pixel centres (as pixel indices) of a row that lie in the box inset by (ix, iy) local
// units: [x0, x1], empty when x1 < x0.
std::pair<float, float> span_inside(const detail::BoxRow& row, Rect r, float ix, float iy) {
  float x0 = -1e8f, x1 = 1e8f;
  narrow_span(row.lx_a + 0.5f * row.lx_b, row.lx_b, r.x + ix, r.x_max() - ix, x0, x1);
  narrow_span(row.ly_a + 0.5f * row.ly_b, row.ly_b, r.y + iy, r.y_max() - iy, x0, x1);
  return {x0, x1};
}

// The pixels [in0, in1) of a row wholly covered by a box turned any way (their centres half a
// pixel or more inside), within [x0, x1): for rounded corners, the longer span of the two bars
// that cross between them, chosen before the clip so that the clip never changes the choice.
std::pair<int, int> covered_span(const detail::BoxRaster& br, const detail::BoxRow& row, int x0,
                                 int x1) {
  const float e = 0.5f / br.px_per_unit;
  const float radius =
      std::clamp(br.st.corner_radius, 0.0f, std::min(br.r.width, br.r.height) * 0.5f);
  auto span = span_inside(row, br.r, e + radius, e);
  if (radius > 0) {
    const auto tall = span_inside(row, br.r, e, e + radius);
    if (tall.second - tall.first > span.second - span.first) span = tall;
  }
  if (span.second < span.first) return {x1, x1};
  const int in0 = std::max(x0, pixel_ceil(span.first));
  const int in1 = std::min(x1, pixel_floor(span.second) + 1);
  return in0 < in1 ? std::pair{in0, in1} : std::pair{x1, x1};
}

}  // namespace

bool Renderer::paints_inside(const BoxStyle& st, Rect r, float px_per_unit) const {
  if (!st.texture || keeps_alpha_ || !(st.top == st.bottom) ||
      (st.border_width > 0 && st.border.a > 0))
    return false;
  // A picture shown much smaller than it is would be recoloured whole for a few pixels.
  const float texels = std::fabs(st.uv.width * st.texture->width() * st.uv.height *
                                 static_cast<float>(st.texture->height()));
  const float pixels = r.width * r.height * px_per_unit * px_per_unit;
  return texels > 0 && texels <= 4 * pixels;
}

void Renderer::draw_box(const Mat4& world, Rect r, const BoxStyle& st) {
  if (r.width <= 0 || r.height <= 0) return;
  const Mat4 m = to_target(world);
  // Screen = A * local + t, with rows from the top: flip y.
  const float h = static_cast<float>(height());
  float a = m.m[0][0], b = m.m[0][1], c = -m.m[1][0], d = -m.m[1][1];
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return;
  detail::BoxRaster br{r,
                       st,
                       d / det,
                       -b / det,
                       -c / det,
                       a / det,
                       m.m[0][3],
                       h - m.m[1][3],
                       std::sqrt(std::fabs(det))};
  float margin = 1.5f / br.px_per_unit;  // room for the anti-aliased edge

  Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y_max()}, {r.x_max(), r.y_max()}, {r.x_max(), r.y}};
  float min_y = 1e30f, max_y = -1e30f, min_x = 1e30f, max_x = -1e30f;
  for (Vec2 q : corners) {
    float sy = c * q.x + d * q.y + br.ty;
    min_y = std::min(min_y, sy), max_y = std::max(max_y, sy);
    // Columns reach as far as the margin around the box.
    float qx = q.x == r.x ? q.x - margin : q.x + margin;
    float qy = q.y == r.y ? q.y - margin : q.y + margin;
    float sx = a * qx + b * qy + m.m[0][3];
    min_x = std::min(min_x, sx), max_x = std::max(max_x, sx);
  }
  if (measuring_) {  // with a pixel to spare each side for rounding
    measure({pixel_floor(min_x) - 2, pixel_floor(min_y - 1), pixel_ceil(max_x) + 2,
             pixel_ceil(max_y + 1)},
            box_inputs(m, r, st));
    return;
  }
  Clip cl = clip();
  const bool through_pixman = paints_inside(st, r, br.px_per_unit);
  inside_.clear();
  if (st.texture) column_fx_.assign(width(), std::numeric_limits<float>::quiet_NaN());
  int y0 = std::max(cl.y0, static_cast<int>(std::floor(min_y - 1)));
  int y1 = std::min(cl.y1, static_cast<int>(std::ceil(max_y + 1)));
  for (int y = y0; y < y1; ++y) {
    detail::BoxRow row = br.row(y);
    float fx0 = static_cast<float>(cl.x0), fx1 = static_cast<float>(cl.x1) - 1;
    narrow_span(row.lx_a + 0.5f * row.lx_b, row.lx_b, r.x - margin, r.x_max() + margin, fx0, fx1);
    narrow_span(row.ly_a + 0.5f * row.ly_b, row.ly_b, r.y - margin, r.y_max() + margin, fx0, fx1);
    if (fx1 < fx0) continue;
    int x0 = std::max(cl.x0, static_cast<int>(std::floor(fx0)));
    int x1 = std::min(cl.x1, static_cast<int>(std::ceil(fx1)) + 1);
    auto [in0, in1] = through_pixman                ? covered_span(br, row, x0, x1)
                      : (b == 0 && c == 0 && a > 0) ? draw_middle(br, row, y, x0, x1)
                                                    : std::pair{x1, x1};
    if (through_pixman && in0 < in1) inside_.push_back({in0, y, in1, y + 1});
    for (int x = x0; x < x1; ++x) {
      if (x == in0) x = in1;
      if (x >= x1) break;
      float sx = x + 0.5f;
      Vec2 p{row.lx_a + row.lx_b * sx, row.ly_a + row.ly_b * sx};
      float dist = rounded_rect_distance(p, r, st.corner_radius) * br.px_per_unit;
      float coverage = saturate(0.5f - dist);
      if (coverage <= 0) continue;
      Color col = br.shade(p, dist);
      col.a *= coverage;
      blend(x, y, col);
    }
  }
  if (!inside_.empty())
    textured().draw(
        buffer(), {stored_.x0, stored_.y0},
        {st.texture, st.uv, r, st.top, st.tint, br.ia, br.ib, br.ic, br.id, br.tx, br.ty}, inside_);
}

void Renderer::fill_row(int y, int x0, int x1, Color c) {
  if (!keeps_alpha_ || c.a >= 1) return fill_span(pixel(x0, y), 0, x1 - x0, c);
  for (int x = x0; x < x1; ++x) blend(x, y, c);
}

std::pair<int, int> Renderer::draw_middle(const detail::BoxRaster& br, const detail::BoxRow& row,
                                          int y, int x0, int x1) {
  // An unrotated box covers the middle of each row wholly: no distance to work out there. The
  // gradient depends on y alone, so without a texture the middle is one colour.
  const Rect& r = br.r;
  const BoxStyle& st = br.st;
  float inset = 0.5f / br.px_per_unit + (st.border.a > 0 ? st.border_width : 0);
  float ly = row.ly_a;
  float hw = half_width_at(ly - r.center().y, r.width * 0.5f - inset, r.height * 0.5f - inset,
                           st.corner_radius - inset);
  if (hw <= 0) return {x1, x1};
  float cx = r.center().x;
  int in0 = std::max(x0, static_cast<int>(std::ceil((cx - hw - row.lx_a) / row.lx_b - 0.5f)));
  int in1 = std::min(x1, static_cast<int>(std::floor((cx + hw - row.lx_a) / row.lx_b - 0.5f)) + 1);
  if (in1 <= in0) return {x1, x1};
  if (!st.texture) {
    fill_row(y, in0, in1, lerp(st.bottom, st.top, saturate((ly - r.y) / r.height)));
    return {in0, in1};
  }
  if (st.border_width > 0 && st.border.a > 0) {
    for (int x = in0; x < in1; ++x)
      blend(x, y, br.shade({row.lx_a + row.lx_b * (x + 0.5f), ly}, -1e9f));
  } else {
    draw_textured_span(br, row, y, in0, in1);
  }
  return {in0, in1};
}

void Renderer::draw_textured_span(const detail::BoxRaster& br, const detail::BoxRow& row, int y,
                                  int in0, int in1) {
  // The same arithmetic as shade() and Texture::sample (the texels mixed by the same
  // Texture::mix_texels), so the pixels are the same to the bit; what depends on the row alone is
  // worked out once, and texels that are all transparent are skipped before any arithmetic (they
  // would blend nothing).
  const Rect& r = br.r;
  const BoxStyle& st = br.st;
  const Texture& tex = *st.texture;
  const int tw = tex.width(), th = tex.height();
  if (tw == 0 || th == 0) return;
  const float ly = row.ly_a;
  const Color fill = lerp(st.bottom, st.top, saturate((ly - r.y) / r.height));
  const float v = st.uv.y + (1 - (ly - r.y) / r.height) * st.uv.height;
  const float fy = std::clamp(v * th - 0.5f, 0.0f, static_cast<float>(th - 1));
  const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, th - 1);
  const float ty = fy - y0;
  const int ch = tex.channels();
  const std::uint8_t* r0 = tex.data() + static_cast<std::ptrdiff_t>(y0) * tex.stride();
  const std::uint8_t* r1 = tex.data() + static_cast<std::ptrdiff_t>(y1) * tex.stride();
  const float max_x = static_cast<float>(tw - 1);
  for (int x = in0; x < in1; ++x) {
    // Unrotated, the local x of a column is the same on every row: work it out once a box.
    float fx = column_fx_[x];
    if (std::isnan(fx)) {
      float px = row.lx_a + row.lx_b * (x + 0.5f);
      float u = st.uv.x + (px - r.x) / r.width * st.uv.width;
      fx = column_fx_[x] = std::clamp(u * tw - 0.5f, 0.0f, max_x);
    }
    int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, tw - 1);
    const std::uint8_t* p[4] = {
        r0 + static_cast<std::ptrdiff_t>(x0) * ch, r0 + static_cast<std::ptrdiff_t>(x1) * ch,
        r1 + static_cast<std::ptrdiff_t>(x0) * ch, r1 + static_cast<std::ptrdiff_t>(x1) * ch};
    if (ch == 4 && (p[0][3] | p[1][3] | p[2][3] | p[3][3]) == 0) continue;
    float out[4];
    Texture::mix_texels(p, ch, fx - x0, ty, out);
    constexpr float k = 1.0f / 255;
    const Color s = BoxStyle::tinted({out[0] * k, out[1] * k, out[2] * k, out[3] * k}, st.tint);
    blend(x, y, {fill.r * s.r, fill.g * s.g, fill.b * s.b, fill.a * s.a});
  }
}

Renderer::Saved Renderer::save(PixelBounds area) const {
  Saved out{area.intersection(stored_), {}};
  if (out.area.empty()) return out;
  const std::size_t row_bytes = static_cast<std::size_t>(out.area.x1 - out.area.x0) * 4;
  out.pixels.resize(row_bytes * static_cast<std::size_t>(out.area.y1 - out.area.y0));
  std::uint8_t* to = out.pixels.data();
  for (int y = out.area.y0; y < out.area.y1; ++y, to += row_bytes)
    std::memcpy(to, pixel(out.area.x0, y), row_bytes);
  return out;
}

void Renderer::restore(const Saved& saved) {
  if (saved.area.empty() || !(saved.area.intersection(stored_) == saved.area)) return;
  const std::size_t row_bytes = static_cast<std::size_t>(saved.area.x1 - saved.area.x0) * 4;
  const std::uint8_t* from = saved.pixels.data();
  for (int y = saved.area.y0; y < saved.area.y1; ++y, from += row_bytes)
    std::memcpy(pixel(saved.area.x0, y), from, row_bytes);
}

PixelBounds Renderer::read_area(Rect rect, int screen_height) {
  const int w = std::max(0, static_cast<int>(rect.width));
  const int hgt = std::max(0, static_cast<int>(rect.height));
  const int rx = static_cast<int>(rect.x), ry = static_cast<int>(rect.y);
  return {rx, screen_height - ry - hgt, rx + w, screen_height - ry};
}

TexturePtr Renderer::read_pixels(Rect rect) const {
  const PixelBounds area = read_area(rect, height());
  // Starts black: only the stored pixels are copied in.
  auto out = std::make_shared<Texture>(area.x1 - area.x0, area.y1 - area.y0, PixelFormat::RGB24);
  const PixelBounds from = area.intersection(stored_);
  if (from.empty()) return out;
  for (int y = from.y0; y < from.y1; ++y) {
    const std::uint8_t* p = pixel(from.x0, y);
    std::uint8_t* to = out->data() + static_cast<std::size_t>(y - area.y0) * out->stride() +
                       static_cast<std::size_t>(from.x0 - area.x0) * 3;
    for (int x = from.x0; x < from.x1; ++x, p += 4, to += 3) std::memcpy(to, p, 3);
  }
  return out;
}

std::optional<Texture> Renderer::take_pixels(Rect rect) {
  if (stored_.empty() || !(read_area(rect, height()) == stored_)) return std::nullopt;
  std::optional<Texture> taken(std::exchange(target_, Texture(1, 1, PixelFormat::RGBA32)));
  stored_ = {};
  region_ = stored_;
  clips_.clear();
  return taken;
}

// The luminance is Rec. 709's.
Color BoxStyle::tinted(Color texel, const std::optional<Color>& tint) {
  if (!tint) return texel;
  const float lum = 0.2126f * texel.r + 0.7152f * texel.g + 0.0722f * texel.b;
  return {tint->r * lum, tint->g * lum, tint->b * lum, texel.a};
}

}  // namespace brenvale
