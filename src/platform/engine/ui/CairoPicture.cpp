// Textures as cairo pictures.
#include "platform/engine/ui/CairoPicture.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/core/Texture.hpp"
#include "platform/engine/render/Renderer.hpp"

namespace brenvale {

// Copies a box of texels into a new cairo image, recolouring, tinting and premultiplying each on
// the way, while covered() finds the smallest box with something to draw. Boxes are half-open: x1
// and y1 lie one past the last texel, so x1 - x0 is the width.
SurfacePtr CairoPicture::of(const Texture& tex, PixelBounds texels, Color tint,
                            const std::optional<Color>& recolour) {
  const auto [x0, y0, x1, y1] = texels;
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // cairo needs a flush before its pixels are written directly, and mark_dirty afterwards.
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = y0; y < y1; ++y) {
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels.
    auto* row =
        reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y - y0) * stride);
    for (int x = x0; x < x1; ++x) {
      const Color32 p32 = tex.pixel(x, y);
      const Color p = BoxStyle::tinted(
          {p32.r / 255.0f, p32.g / 255.0f, p32.b / 255.0f, p32.a / 255.0f}, recolour);
      float a = p.a * tint.a;
      // Colour is scaled by the final alpha: v 1, t 1 and a 0.5 give 127.5, stored as 128.
      auto channel = [&](float v, float t) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v * 255 * t * a, 0.0f, 255.0f)));
      };
      row[x - x0] = static_cast<std::uint32_t>(std::lround(a * 255)) << 24 |
                    channel(p.r, tint.r) << 16 | channel(p.g, tint.g) << 8 | channel(p.b, tint.b);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

PixelBounds CairoPicture::covered(const Texture& tex) {
  // Starts inside out, so the first visible texel sets all four sides; one at (3, 5) gives 3, 5,
  // 4, 6. With none visible it is returned as it started.
  PixelBounds box{tex.width(), tex.height(), 0, 0};
  for (int y = 0; y < tex.height(); ++y)
    for (int x = 0; x < tex.width(); ++x)
      if (tex.pixel(x, y).a > 0)
        box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
               std::max(box.y1, y + 1)};
  return box;
}

}  // namespace brenvale
