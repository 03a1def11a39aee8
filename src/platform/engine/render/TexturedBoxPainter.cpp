// Textured boxes through pixman's bilinear compositing.
#include "platform/engine/render/TexturedBoxPainter.hpp"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/render/Renderer.hpp"

namespace brenvale {

namespace {

struct ImageUnref {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImagePtr = std::unique_ptr<pixman_image_t, ImageUnref>;

// The texels a box's texture coordinates reach, with one around them for the bilinear mix.
PixelBounds texels_reached(const Texture& t, Rect uv) {
  auto span = [](float a, float b, int n, int& lo, int& hi) {
    lo = std::clamp(static_cast<int>(std::floor(std::min(a, b) * n)) - 1, 0, n - 1);
    hi = std::clamp(static_cast<int>(std::ceil(std::max(a, b) * n)) + 1, lo + 1, n);
  };
  PixelBounds b;
  span(uv.x, uv.x_max(), t.width(), b.x0, b.x1);
  span(uv.y, uv.y_max(), t.height(), b.y0, b.y1);
  return b;
}

// The frame buffer's bytes are R G B A; pixman reads each pixel as one native word with alpha
// on top, and "over" treats the three colours alike, so their order does not matter.
std::uint32_t premultiplied(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  auto to8 = [](float v) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): non-negative, so + 0.5 rounds half up
    return static_cast<std::uint8_t>(v * 255 + 0.5f);
  };
  const std::uint8_t px[4] = {to8(std::clamp(c.r, 0.0f, 1.0f) * a),
                              to8(std::clamp(c.g, 0.0f, 1.0f) * a),
                              to8(std::clamp(c.b, 0.0f, 1.0f) * a), to8(a)};
  std::uint32_t word;
  std::memcpy(&word, px, 4);
  return word;
}

}  // namespace

struct TexturedBoxPainter::Prepared {
  std::uint64_t stamp;
  PixelBounds texels;
  Color fill;
  std::optional<Color> tint;
  std::vector<std::uint32_t> pixels;

  bool matches(std::uint64_t s, PixelBounds t, Color f, const std::optional<Color>& tn) const {
    return stamp == s && texels == t && fill == f && tint == tn;
  }
  std::size_t bytes() const { return pixels.size() * 4; }
};

TexturedBoxPainter::TexturedBoxPainter() = default;
TexturedBoxPainter::~TexturedBoxPainter() = default;
TexturedBoxPainter::TexturedBoxPainter(TexturedBoxPainter&&) noexcept = default;
TexturedBoxPainter& TexturedBoxPainter::operator=(TexturedBoxPainter&&) noexcept = default;

std::shared_ptr<const TexturedBoxPainter::Prepared> TexturedBoxPainter::prepared(
    const TexturedBox& box) {
  const Texture& tex = *box.texture;
  const std::uint64_t stamp = tex.content_stamp();
  const PixelBounds texels = texels_reached(tex, box.uv);
  std::scoped_lock lock(*mutex_);
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (!(*it)->matches(stamp, texels, box.fill, box.tint)) continue;
    kept_.splice(kept_.begin(), kept_, it);
    return kept_.front();
  }
  const int w = texels.x1 - texels.x0, h = texels.y1 - texels.y0;
  auto made = std::make_shared<Prepared>(Prepared{stamp, texels, box.fill, box.tint, {}});
  Prepared& p = *made;
  p.pixels.resize(static_cast<std::size_t>(w) * h);
  const int ch = tex.channels();
  constexpr float k = 1.0f / 255;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* from = tex.data() +
                               static_cast<std::ptrdiff_t>(texels.y0 + y) * tex.stride() +
                               static_cast<std::ptrdiff_t>(texels.x0) * ch;
    std::uint32_t* to = p.pixels.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x, from += ch) {
      const Color texel{from[0] * k, from[1] * k, from[2] * k, ch == 4 ? from[3] * k : 1.0f};
      const Color s = BoxStyle::tinted(texel, box.tint);
      to[x] =
          premultiplied({box.fill.r * s.r, box.fill.g * s.g, box.fill.b * s.b, box.fill.a * s.a});
    }
  }
  kept_.push_front(std::move(made));
  kept_bytes_ += kept_.front()->bytes();
  while (kept_bytes_ > kKeptBytes && kept_.size() > 1) {
    kept_bytes_ -= kept_.back()->bytes();
    kept_.pop_back();
  }
  return kept_.front();
}

void TexturedBoxPainter::draw(Texture& target, Origin origin, const TexturedBox& box,
                              const std::vector<PixelBounds>& areas) {
  if (areas.empty() || box.texture->width() == 0 || box.texture->height() == 0) return;
  const std::shared_ptr<const Prepared> kept = prepared(box);
  const Prepared& p = *kept;
  // Pixel centre to texel of the prepared copy: local = inverse * (pixel - origin), then the
  // texture coordinates (v down) in texels, less the copy's corner.
  auto d = [](float v) { return static_cast<double>(v); };
  const double rx = d(box.local.x), ry = d(box.local.y), rw = d(box.local.width),
               rh = d(box.local.height);
  const double ux = d(box.uv.x), uy = d(box.uv.y), uw = d(box.uv.width), uh = d(box.uv.height);
  const double ia = d(box.ia), ib = d(box.ib), ic = d(box.ic), id = d(box.id);
  const double tx = d(box.tx), ty = d(box.ty);
  const double tw = box.texture->width(), th = box.texture->height();
  const double kx = uw * tw / rw, ky = uh * th / rh;
  const double cx = (ux - rx / rw * uw) * tw - p.texels.x0;
  const double cy = (uy + (1 + ry / rh) * uh) * th - p.texels.y0;
  const double m[2][3] = {{kx * ia, kx * ib, cx - kx * (ia * tx + ib * ty)},
                          {-ky * ic, -ky * id, cy + ky * (ic * tx + id * ty)}};
  pixman_transform_t t;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) t.matrix[i][j] = pixman_double_to_fixed(m[i][j]);
  t.matrix[2][0] = t.matrix[2][1] = 0;
  t.matrix[2][2] = pixman_fixed_1;
  // An image of its own each draw (it copies nothing), since the transform is the draw's.
  const int w = p.texels.x1 - p.texels.x0, h = p.texels.y1 - p.texels.y0;
  // pixman only reads a source, though it takes its bits as writable.
  ImagePtr source(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h,
                                           const_cast<std::uint32_t*>(p.pixels.data()), w * 4));
  pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
  pixman_image_set_transform(source.get(), &t);

  std::vector<pixman_box32_t> boxes;
  boxes.reserve(areas.size());
  // In the target's pixels; the source is still sampled at the screen's.
  for (const PixelBounds& a : areas)
    boxes.push_back({a.x0 - origin.x, a.y0 - origin.y, a.x1 - origin.x, a.y1 - origin.y});
  pixman_region32_t region;
  pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
  ImagePtr dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width(), target.height(),
                                        reinterpret_cast<std::uint32_t*>(target.data()),
                                        static_cast<int>(target.stride())));
  pixman_image_set_clip_region32(dst.get(), &region);
  const pixman_box32_t* e = pixman_region32_extents(&region);
  pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, dst.get(), e->x1 + origin.x,
                           e->y1 + origin.y, 0, 0, e->x1, e->y1, e->x2 - e->x1, e->y2 - e->y1);
  pixman_region32_fini(&region);
}

}  // namespace brenvale
