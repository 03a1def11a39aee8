// A picture in memory: 24-bit RGB or 32-bit RGBA pixels, top row first, as image files
// store them. Textures are shared by reference (std::shared_ptr) among views and caches.
#pragma once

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

  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t size_bytes() const { return pixels_.size(); }

  // Pixel access with y counted from the top row; out-of-range reads give transparent black.
  Color32 pixel(int x, int y) const;
  void set_pixel(int x, int y, Color32 c);
  void fill(Color32 c);

  // Bilinear sample at normalised coordinates (u right, v down), clamped to the edges.
  Color sample(float u, float v) const;

  std::string name;

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_;
  std::vector<std::uint8_t> pixels_;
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
