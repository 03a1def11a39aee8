/*
 * Renders small scenes and checks exact pixels, or a range where an edge covers part of a pixel.
 * The first tests build a TestScreen, run one frame and then read the result; the last one drives
 * a Renderer directly. Two directions of y meet here: screen positions and the rectangles given to
 * read_pixels count from the bottom, while rows of a texture, the frame buffer included, count
 * from the top.
 */
#include "platform/engine/render/Renderer.hpp"

#include <gtest/gtest.h>

#include "platform/engine/ui/ImageView.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

TEST(Renderer, ReadBackHasItsOriginAtTheBottomLeft) {
  // Red band along the bottom of the screen, blue along the top.
  TestScreen s(
      [](Node& c) {
        Node& bottom = c.create_child("Bottom");
        bottom.rect().set_anchors({0, 0}, {1, 0});
        bottom.rect().set_pivot({0.5f, 0});
        bottom.rect().set_size_delta({0, 10});
        bottom.add_component<ImageView>().set_color({1, 0, 0, 1});
        Node& top = c.create_child("Top");
        top.rect().set_anchors({0, 1}, {1, 1});
        top.rect().set_pivot({0.5f, 1});
        top.rect().set_size_delta({0, 10});
        top.add_component<ImageView>().set_color({0, 0, 1, 1});
      },
      64, 48);
  s.frames(1);
  // Asks for the lowest 5 rows of the screen, which lie inside the 10-unit red band. Were the
  // rectangle counted from the top, it would come back blue.
  auto low = s.engine.read_pixels({0, 0, 64, 5});
  EXPECT_EQ(low->pixel(10, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(low->format(), PixelFormat::RGB24);
  auto whole = s.engine.read_pixels({0, 0, 64, 48});
  EXPECT_EQ(whole->pixel(10, 0), (Color32{0, 0, 255, 255}));  // texture rows are top first
  EXPECT_EQ(whole->pixel(10, 47), (Color32{255, 0, 0, 255}));
}

TEST(Renderer, ReadBackTruncatesSizeAndReadsBlackOffScreen) {
  TestScreen s([](Node&) {}, 32, 32);
  s.frames(1);
  // The size loses its fraction instead of being rounded: 300.7 gives 300. On a 32 by 32 screen
  // only 12 columns of this rectangle exist, so pixel 299 lies far outside and reads as opaque
  // black.
  auto t = s.engine.read_pixels({20.0f, 20.0f, 300.7f, 200.2f});
  EXPECT_EQ(t->width(), 300);
  EXPECT_EQ(t->height(), 200);
  EXPECT_EQ(t->pixel(299, 0), (Color32{0, 0, 0, 255}));
}

TEST(Renderer, RotatedBoxCoversItsRotatedArea) {
  TestScreen s(
      [](Node& c) {
        Node& bar = c.create_child("Bar");
        bar.rect().place({0.5f, 0.5f}, {0, 0}, {60, 6});
        bar.rect().set_local_euler({0, 0, 90});
        bar.add_component<ImageView>().set_color({0, 1, 0, 1});
      },
      100, 100);
  s.frames(1);
  const Texture& fb = s.engine.frame_buffer();
  // The bar is centred at (50, 50). Unturned it spans x from 20 to 80 and would cover (25, 50);
  // turned, it spans y from 20 to 80 and covers (50, 25) instead.
  EXPECT_EQ(fb.pixel(50, 25).g, 255);  // the bar now runs up and down
  EXPECT_NE(fb.pixel(25, 50).g, 255);
}

TEST(Renderer, EdgesAreAntialiased) {
  TestScreen s(
      [](Node& c) {
        Node& b = c.create_child("B");
        b.rect().place({0.5f, 0.5f}, {0.5f, 0}, {20, 20});  // left edge at x = 40.5
        b.add_component<ImageView>().set_color({1, 1, 1, 1});
      },
      100, 100);
  s.set_clear(Color{0, 0, 0, 1});
  s.frames(1);
  // The edge at 40.5 leaves half of column 40 covered, so white on black gives a middle value. The
  // range is wide on purpose: the test asks for blending, not for a certain formula.
  int edge = s.engine.frame_buffer().pixel(40, 50).r;
  EXPECT_GT(edge, 60);
  EXPECT_LT(edge, 200);
}

// A picture with opaque, translucent and wholly transparent texels, rows and columns.
Texture patchy_picture() {
  Texture t(13, 9, PixelFormat::RGBA32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      // Alpha is 0 in row 4 and in columns 0, 5 and 10, so the fast path meets whole transparent
      // rows as well as single gaps within a row.
      auto a = static_cast<std::uint8_t>(y == 4 || x % 5 == 0 ? 0 : (x * 37 + y * 91) % 256);
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(x * 19), static_cast<std::uint8_t>(y * 29),
                   static_cast<std::uint8_t>((x * y * 7) % 256), a});
    }
  return t;
}

// The middle of an unrotated picture takes a path of its own; inside the border band it must
// draw what the general per-pixel shading draws, to the bit.
TEST(Renderer, UnrotatedPictureMiddleMatchesPerPixelShadingExactly) {
  const Texture picture = patchy_picture();
  struct Case {
    const char* name;
    Vec3 at;
    Vec3 scale;
  };
  const Case cases[] = {
      {"Magnified", {10.3f, 7.7f, 0}, {4.5f, 4.5f, 1}},
      {"Stretched", {3.0f, 2.0f, 0}, {6.0f, 2.25f, 1}},
      {"Shrunk", {1.25f, 0.5f, 0}, {0.75f, 0.8f, 1}},
  };
  for (const auto& c : cases) {
    const Mat4 world = Mat4::trs(c.at, {}, c.scale);
    // Each texel covers 4 by 4 local units, so a texel is 18 px wide in the first case and 3 px in
    // the shrunk one.
    const Rect local{0, 0, 13 * 4, 9 * 4};
    auto draw = [&](float border_width) {
      Renderer r;
      r.resize(300, 200);
      r.set_clear_color({0.2f, 0.4f, 0.6f, 1});
      r.clear();
      BoxStyle st = BoxStyle::solid({0.9f, 0.8f, 1, 0.95f});
      st.bottom = {1, 0.5f, 0.7f, 1};
      st.texture = &picture;
      st.border_width = border_width;
      st.border = {1, 0, 0, 1};
      r.draw_box(world, local, st);
      // Returns a copy of the target, so the pixels outlive the local renderer.
      return r.target();
    };
    const Texture fast = draw(0);
    const Texture shaded = draw(2);  // the border sends every pixel through shade()
    // Skips the border, which is 2 local units wide and so grows with the scale, plus 3 px for
    // blended edges. At scale 4.5 that is 9 + 3 = 12 px, and at most 0.8 it is 2 + 3 = 5.
    const int inset = static_cast<int>(std::ceil(2 * std::max(c.scale.x, c.scale.y))) + 3;
    const int x0 = static_cast<int>(c.at.x) + inset;
    const int x1 = static_cast<int>(c.at.x + local.width * c.scale.x) - inset;
    // Turns the bottom-up box position into rows from the top. In the first case the box ends at
    // 7.7 + 36 * 4.5 = 169.7, so rows start at 200 - 169 + 12 = 43 and stop before 200 - 7 - 12 =
    // 181.
    const int top = 200 - static_cast<int>(c.at.y + local.height * c.scale.y) + inset;
    const int bottom = 200 - static_cast<int>(c.at.y) - inset;
    int compared = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = x0; x < x1; ++x, ++compared) {
        ASSERT_EQ(fast.pixel(x, y), shaded.pixel(x, y)) << c.name << " at " << x << "," << y;
      }
    // Guards against an inset so large that the loops run over nothing and the comparison passes
    // without a pixel.
    EXPECT_GT(compared, 0) << c.name;
  }
}

}  // namespace
}  // namespace brenvale
