// A tinted texture: each texel's luminance times the tint, its alpha kept, the same in the
// unrotated box's fast rows as in the general path of a turned box.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/render/Renderer.hpp"

namespace brenvale {
namespace {

// The pixel at the middle of a 40-pixel screen filled by a box of one texel, turned by degrees.
Color32 middle(Color32 texel, std::optional<Color> tint, float degrees) {
  Renderer r;
  r.resize(40, 40);
  r.set_clear_color({0, 0, 0, 1});
  r.clear();
  Texture t(1, 1, PixelFormat::RGBA32);
  t.set_pixel(0, 0, texel);
  BoxStyle st;
  st.texture = &t;
  st.tint = tint;
  const Mat4 m = Mat4::trs({20, 20, 0}, Quaternion::euler({0, 0, degrees}), {1, 1, 1});
  r.draw_box(m, {-30, -30, 60, 60}, st);
  return r.target().pixel(20, 20);
}

TEST(TextureTint, EachTexelTakesTheTintTimesItsLuminanceWhereverTheBoxIsTurned) {
  const Color red{1, 0, 0, 1}, cyan{0, 1, 1, 1};
  const struct {
    Color32 texel;
    std::optional<Color> tint;
    Color32 drawn;
  } cases[] = {
      {{255, 255, 255, 255}, red, {255, 0, 0, 255}},             // white takes the tint
      {{0, 0, 0, 255}, cyan, {0, 0, 0, 255}},                    // black stays black
      {{128, 128, 128, 255}, cyan, {0, 128, 128, 255}},          // a grey keeps its brightness
      {{255, 0, 0, 255}, Color{1, 1, 1, 1}, {54, 54, 54, 255}},  // red's luminance, 0.2126
      {{0, 255, 0, 255}, std::nullopt, {0, 255, 0, 255}},        // no tint: the picture's colours
      {{255, 255, 255, 0}, red, {0, 0, 0, 255}},                 // a clear texel stays clear
  };
  for (const auto& c : cases)
    for (float degrees : {0.0f, 30.0f}) {
      EXPECT_EQ(middle(c.texel, c.tint, degrees), c.drawn)
          << int(c.texel.r) << "," << int(c.texel.g) << "," << int(c.texel.b) << " at " << degrees;
    }
}

}  // namespace
}  // namespace brenvale
