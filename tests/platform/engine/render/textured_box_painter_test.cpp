// Textured boxes drawn through pixman: inside the anti-aliased edge, each pixel is the picture
// sampled bilinearly where the box puts it (recoloured by tint and fill, blended over), within
// the rounding of pixman's 7-bit filter weights and 16.16 fixed-point coordinates; and a
// picture changed in place is drawn as it is now.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/render/Renderer.hpp"

namespace brenvale {
namespace {

constexpr int kWidth = 240, kHeight = 180;
const Color kClear{0.2f, 0.3f, 0.4f, 1};
// Levels per channel the drawing may differ from the exact bilinear sample.
constexpr int kTolerance = 3;

// Smooth ramps, a hard step and a see-through band, so filtering and blending both show.
Texture ramps() {
  Texture t(37, 29, PixelFormat::RGBA32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 9),
                   static_cast<std::uint8_t>(x < 18 ? 30 : 220),
                   static_cast<std::uint8_t>(y % 10 < 3 ? 60 : 255)});
  return t;
}

struct Case {
  const char* name;
  Vec3 at;
  float degrees;
  Vec3 scale;
  Rect uv;
  float radius;
  std::optional<Color> tint;
  Color fill;
};

const Case kCases[] = {
    {"Magnified", {20.3f, 15.6f, 0}, 0, {5.3f, 4.1f, 1}, {0, 0, 1, 1}, 0, {}, {1, 1, 1, 1}},
    {"Shrunk", {30.5f, 40.25f, 0}, 0, {0.6f, 0.45f, 1}, {0, 0, 1, 1}, 0, {}, {1, 1, 1, 1}},
    {"TurnedTen", {120, 90, 0}, 10, {4, 4, 1}, {0, 0, 1, 1}, 0, {}, {1, 1, 1, 1}},
    {"TurnedTintedFaded",
     {120, 90, 0},
     -31,
     {3.2f, 2.7f, 1},
     {0, 0, 1, 1},
     0,
     Color{1, 0.5f, 0},
     {0.9f, 0.8f, 1, 0.7f}},
    {"RoundedPartOfAtlas",
     {118.7f, 87.2f, 0},
     47,
     {3.5f, 3.5f, 1},
     {0.25f, 0.2f, 0.5f, 0.6f},
     9,
     {},
     {1, 1, 1, 0.85f}},
};

// The box, 40 by 30 local units around its middle.
const Rect kLocal{-20, -15, 40, 30};

Mat4 world_of(const Case& c) {
  return Mat4::trs(c.at, Quaternion::euler({0, 0, c.degrees}), c.scale);
}

// What the pixel at (x, row) should be, worked out from the picture's own bilinear sample; or
// nothing where it is not wholly inside the box, two pixels from its edge.
std::optional<Color32> expected(const Case& c, const Texture& picture, int x, int row) {
  const Mat4 to_local = world_of(c).inverse();
  const Vec3 p = to_local.multiply_point({x + 0.5f, kHeight - (row + 0.5f), 0});
  const Vec3 scale = c.scale;
  const float margin = 2 / std::min(scale.x, scale.y) + c.radius;
  if (p.x < kLocal.x + margin || p.x > kLocal.x_max() - margin || p.y < kLocal.y + margin ||
      p.y > kLocal.y_max() - margin)
    return std::nullopt;
  const float u = c.uv.x + (p.x - kLocal.x) / kLocal.width * c.uv.width;
  const float v = c.uv.y + (1 - (p.y - kLocal.y) / kLocal.height) * c.uv.height;
  const Color s = BoxStyle::tinted(picture.sample(u, v), c.tint);
  const float a = c.fill.a * s.a;
  auto mix = [a](float src, float dst) {
    return static_cast<std::uint8_t>(std::clamp(src, 0.0f, 1.0f) * 255 * a + dst * 255 * (1 - a) +
                                     0.5f);
  };
  return Color32{mix(c.fill.r * s.r, kClear.r), mix(c.fill.g * s.g, kClear.g),
                 mix(c.fill.b * s.b, kClear.b), 255};
}

Renderer draw(const Case& c, const Texture& picture) {
  Renderer r;
  r.resize(kWidth, kHeight);
  r.set_clear_color(kClear);
  r.clear();
  BoxStyle st = BoxStyle::solid(c.fill);
  st.texture = &picture;
  st.uv = c.uv;
  st.tint = c.tint;
  st.corner_radius = c.radius;
  r.draw_box(world_of(c), kLocal, st);
  return r;
}

TEST(TexturedBoxPainter, InsideTheEdgeEachPixelIsThePictureSampledWhereTheBoxPutsIt) {
  const Texture picture = ramps();
  for (const Case& c : kCases) {
    const Renderer r = draw(c, picture);
    int compared = 0, worst = 0;
    for (int row = 0; row < kHeight; ++row)
      for (int x = 0; x < kWidth; ++x) {
        const auto want = expected(c, picture, x, row);
        if (!want) continue;
        const Color32 got = r.target().pixel(x, row);
        worst = std::max({worst, std::abs(got.r - want->r), std::abs(got.g - want->g),
                          std::abs(got.b - want->b)});
        ++compared;
      }
    EXPECT_GT(compared, 100) << c.name;
    EXPECT_LE(worst, kTolerance) << c.name;
  }
}

TEST(TexturedBoxPainter, APictureChangedInPlaceOrRetintedIsDrawnAsItIsNow) {
  Texture picture(4, 4, PixelFormat::RGBA32);
  picture.fill({255, 255, 255, 255});
  Renderer r;
  r.resize(40, 40);
  r.set_clear_color({0, 0, 0, 1});
  BoxStyle st;
  st.texture = &picture;
  const Mat4 world = Mat4::trs({20, 20, 0}, Quaternion::euler({0, 0, 15}), {1, 1, 1});
  auto middle = [&] {
    r.clear();
    r.draw_box(world, {-30, -30, 60, 60}, st);
    return r.target().pixel(20, 20);
  };
  EXPECT_EQ(middle(), (Color32{255, 255, 255, 255}));
  picture.fill({0, 0, 255, 255});
  EXPECT_EQ(middle(), (Color32{0, 0, 255, 255}));
  std::fill(picture.data(), picture.data() + picture.size_bytes(), std::uint8_t{255});
  EXPECT_EQ(middle(), (Color32{255, 255, 255, 255}));
  st.tint = Color{0, 1, 0, 1};
  EXPECT_EQ(middle(), (Color32{0, 255, 0, 255}));
  st.top = st.bottom = {1, 1, 1, 0.5f};
  EXPECT_EQ(middle(), (Color32{0, 128, 0, 255}));
}

}  // namespace
}  // namespace brenvale
