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
  int edge = s.engine.frame_buffer().pixel(40, 50).r;
  EXPECT_GT(edge, 60);
  EXPECT_LT(edge, 200);
}

}  // namespace
}  // namespace brenvale
