// One glyph as a signed distance field at a font's sampling size: 128 is the outline, higher
// values are inside, and (v - 128) / 128 * spread is the distance in texels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brenvale {

struct SdfGlyph {
  int width = 0;                       // texels
  int height = 0;                      // texels
  int left = 0;                        // left edge of the image from the pen, texels
  int top = 0;                         // top edge of the image above the baseline, texels
  std::vector<std::uint8_t> distance;  // rows top first
  // Texels whose value reaches kInkValue lie in columns [ink_x0, ink_x1), rows [ink_y0, ink_y1).
  static constexpr int kInkValue = 64;  // half a spread outside the outline
  int ink_x0 = 0, ink_y0 = 0, ink_x1 = 0, ink_y1 = 0;

  bool empty() const { return width <= 0 || height <= 0; }

  // Finds the ink box from the distances.
  void find_ink() {
    ink_x0 = width, ink_y0 = height, ink_x1 = 0, ink_y1 = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (distance[y * width + x] >= kInkValue) {
          ink_x0 = std::min(ink_x0, x), ink_x1 = std::max(ink_x1, x + 1);
          ink_y0 = std::min(ink_y0, y), ink_y1 = std::max(ink_y1, y + 1);
        }
    if (ink_x1 <= ink_x0) ink_x0 = ink_y0 = ink_x1 = ink_y1 = 0;
  }

  // Bilinear distance value (0 to 255) at normalised coordinates (u right, v down).
  float sample(float u, float v) const {
    float fx = std::clamp(u * width - 0.5f, 0.0f, static_cast<float>(width - 1));
    float fy = std::clamp(v * height - 0.5f, 0.0f, static_cast<float>(height - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    float tx = fx - x0, ty = fy - y0;
    const std::uint8_t* r0 = distance.data() + static_cast<std::ptrdiff_t>(y0) * width;
    const std::uint8_t* r1 = distance.data() + static_cast<std::ptrdiff_t>(y1) * width;
    float top_row = r0[x0] + (r0[x1] - r0[x0]) * tx;
    float bottom_row = r1[x0] + (r1[x1] - r1[x0]) * tx;
    return top_row + (bottom_row - top_row) * ty;
  }
};

}  // namespace brenvale
