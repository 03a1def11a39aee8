// A picture in memory: 24-bit RGB or 32-bit RGBA pixels, top row first, as image files
// store them. Textures are shared by reference (std::shared_ptr) among views and caches.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

namespace brenvale {

enum class PixelFormat { RGB24, RGBA32 };

class Texture {
 public:
  Texture(int width, int height, PixelFormat format = PixelFormat::RGBA32);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  int channels() const { return format_ == PixelFormat::RGB24 ? 3 : 4; }
  std::size_t stride() const { return static_cast<std::size_t>(width_) * channels(); }

  std::uint8_t* data() {
    stamp_.changed();
    return pixels_.data();
  }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t size_bytes() const { return pixels_.size(); }

  // Pixel access with y counted from the top row; out-of-range reads give transparent black.
  Color32 pixel(int x, int y) const;
  void set_pixel(int x, int y, Color32 c);
  void fill(Color32 c);

  // Bilinear sample at normalised coordinates (u right, v down), clamped to the edges.
  Color sample(float u, float v) const;

  // The bilinear mix of four texels (top-left, top-right, bottom-left, bottom-right) at the
  // fractions tx, ty between them, in 0 to 255 per channel (3 channels read as opaque). The one
  // weighting that sample() and the rasteriser's fast paths share, so they match to the bit.
  static void mix_texels(const std::uint8_t* const p[4], int channels, float tx, float ty,
                         float out[4]) {
    const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    out[0] = out[1] = out[2] = out[3] = 0;
    for (int i = 0; i < 4; ++i) {
      out[0] += p[i][0] * w[i];
      out[1] += p[i][1] * w[i];
      out[2] += p[i][2] * w[i];
      out[3] += (channels == 4 ? p[i][3] : 255) * w[i];
    }
  }

  // Names the pixels as they are now: equal stamps mean equal pixels, so what is made from a
  // texture (the rasteriser's prepared copies) is kept until it changes. Writing through
  // data() or set_pixel() gives the texture a new stamp.
  std::uint64_t content_stamp() const { return stamp_.get(); }

  std::string name;

 private:
  // 0 once the pixels may have changed; a number never given before when next asked.
  struct Stamp {
    mutable std::atomic<std::uint64_t> value{0};
    Stamp() = default;
    Stamp(const Stamp& o) : value(o.value.load(std::memory_order_relaxed)) {}
    Stamp& operator=(const Stamp& o) {
      value.store(o.value.load(std::memory_order_relaxed), std::memory_order_relaxed);
      return *this;
    }
    void changed() { value.store(0, std::memory_order_relaxed); }
    std::uint64_t get() const;
  };

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_;
  std::vector<std::uint8_t> pixels_;
  Stamp stamp_;
};

using TexturePtr = std::shared_ptr<Texture>;

// A texture with the rectangle of it that is shown (in pixels) and a pivot (0 to 1).
struct Sprite {
  TexturePtr texture;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  static std::shared_ptr<Sprite> whole(TexturePtr texture);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace brenvale
