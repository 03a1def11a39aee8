// Pixel storage and sampling for textures.
#include "platform/core/Texture.hpp"

#include <algorithm>

namespace brenvale {

Texture::Texture(int width, int height, PixelFormat format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
  // The width is widened before the multiplication, so the product is not computed in int. Zero
  // bytes make a new RGBA32 texture transparent and an RGB24 one opaque black, as pixel() reads
  // them.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * channels(), 0);
}

Color32 Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::uint8_t* p = pixels_.data() + y * stride() + x * channels();
  return {p[0], p[1], p[2], format_ == PixelFormat::RGBA32 ? p[3] : std::uint8_t{255}};
}

void Texture::set_pixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Only after the range check, so a write that falls outside keeps the stamp and what was made
  // from it.
  stamp_.changed();
  std::uint8_t* p = pixels_.data() + y * stride() + x * channels();
  p[0] = c.r, p[1] = c.g, p[2] = c.b;
  if (format_ == PixelFormat::RGBA32) p[3] = c.a;
}

void Texture::fill(Color32 c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) set_pixel(x, y, c);
}

std::uint64_t Texture::Stamp::get() const {
  static std::atomic<std::uint64_t> next{1};
  std::uint64_t v = value.load(std::memory_order_acquire);
  if (v != 0) return v;
  const std::uint64_t fresh = next.fetch_add(1, std::memory_order_relaxed);
  // Two threads may both find 0 and draw a number. One exchange wins; the loser's fails and loads
  // the winner's number into v, so both return the same stamp and the other number goes unused.
  return value.compare_exchange_strong(v, fresh) ? fresh : v;
}

Color Texture::sample(float u, float v) const {
  if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
  // Texel centres lie at half positions, hence the 0.5. With width 4, u = 0.5 gives fx 1.5, an
  // even mix of columns 1 and 2; u = 1 gives 3.5, clamped to 3, where x1 is held at 3 too.
  float fx = std::clamp(u * width_ - 0.5f, 0.0f, static_cast<float>(width_ - 1));
  float fy = std::clamp(v * height_ - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  float tx = fx - x0, ty = fy - y0;
  // Straight from the bytes: this runs once per drawn pixel of every picture.
  const int ch = channels();
  const std::uint8_t* r0 = pixels_.data() + y0 * stride();
  const std::uint8_t* r1 = pixels_.data() + y1 * stride();
  const std::uint8_t* p[4] = {r0 + x0 * ch, r0 + x1 * ch, r1 + x0 * ch, r1 + x1 * ch};
  float out[4];
  mix_texels(p, ch, tx, ty, out);
  constexpr float k = 1.0f / 255;
  return {out[0] * k, out[1] * k, out[2] * k, out[3] * k};
}

std::shared_ptr<Sprite> Sprite::whole(TexturePtr texture) {
  auto s = std::make_shared<Sprite>();
  // The size is read before the pointer is moved from below; a null texture gives an empty
  // rectangle.
  s->rect = {0, 0, static_cast<float>(texture ? texture->width() : 0),
             static_cast<float>(texture ? texture->height() : 0)};
  s->texture = std::move(texture);
  return s;
}

}  // namespace brenvale
