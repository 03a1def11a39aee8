// Off-screen pictures of a subtree: placed by their own view at a larger scale, clips
// included, and with a transparent background that keeps the alpha of what is drawn.
#include <gtest/gtest.h>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

class Clips : public Cloneable<Clips> {
 public:
  bool clips_children() const override { return true; }
  std::string type_name() const override { return "Clips"; }
};

// A 40 x 20 pixel area at (100, 50) with a grey face and a clip; a red half-transparent box
// in its left half, and a blue box that reaches 10 pixels past its right edge.
struct OffscreenWorld {
  TestScreen s{[](Node& c) {
    Node& area = c.create_child("Area");
    area.rect().place({0, 0}, {100, 50}, {40, 20}, {0, 0});
    area.add_component<ImageView>().set_color({0.5f, 0.5f, 0.5f, 1});
    area.add_component<Clips>();
    Node& red = area.create_child("Red");
    red.rect().place({0, 0}, {0, 0}, {20, 20}, {0, 0});
    red.add_component<ImageView>().set_color({1, 0, 0, 0.5f});
    Node& blue = area.create_child("Blue");
    blue.rect().place({0, 0}, {30, 0}, {20, 20}, {0, 0});
    blue.add_component<ImageView>().set_color({0, 0, 1, 1});
  }};
  Node& area() { return s.node("Area"); }
  TexturePtr render(float scale, bool transparent) {
    s.frames(1);
    return s.engine.render_offscreen(area(), {{100, 50, 40, 20}, scale, transparent});
  }
};

TEST(OffscreenRender, ThePictureIsTheAreaAtItsScaleWithTheClipScaledToo) {
  OffscreenWorld w;
  TexturePtr p = w.render(4, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width(), 160);
  EXPECT_EQ(p->height(), 80);
  // The red box over the grey face, the face itself, the blue box up to the clip's edge.
  EXPECT_EQ(p->pixel(40, 40), (Color32{192, 64, 64, 255}));
  EXPECT_EQ(p->pixel(100, 40), (Color32{128, 128, 128, 255}));
  EXPECT_EQ(p->pixel(159, 40), (Color32{0, 0, 255, 255}));
  // The screen is untouched: the same pixels as before, at its own scale.
  TexturePtr screen = w.s.engine.read_pixels({100, 50, 40, 20});
  EXPECT_EQ(screen->pixel(10, 10), (Color32{192, 64, 64, 255}));
}

TEST(OffscreenRender, ATransparentPictureLeavesTheFaceOutAndKeepsAlpha) {
  OffscreenWorld w;
  TexturePtr p = w.render(2, true);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->format(), PixelFormat::RGBA32);
  EXPECT_EQ(p->pixel(20, 20), (Color32{255, 0, 0, 128}));  // straight colour, half alpha
  EXPECT_EQ(p->pixel(50, 20).a, 0);                        // where only the face was
  EXPECT_EQ(p->pixel(79, 20), (Color32{0, 0, 255, 255}));
}

TEST(OffscreenRender, TranslucentOverTranslucentAddsUpAsOver) {
  TestScreen s([](Node& c) {
    for (const char* name : {"Under", "Over"}) {
      Node& n = c.create_child(name);
      n.rect().place({0, 0}, {0, 0}, {10, 10}, {0, 0});
      n.add_component<ImageView>().set_color(name[0] == 'U' ? Color{0, 0, 1, 0.5f}
                                                            : Color{1, 0, 0, 0.5f});
    }
  });
  s.frames(1);
  TexturePtr p = s.engine.render_offscreen(*s.engine.find("Canvas"), {{0, 0, 10, 10}, 1, true});
  ASSERT_TRUE(p);
  // Alpha 0.5 + 0.5 * 0.5 (of the stored 128); colour (0.5 red + 0.25 blue) / 0.75.
  EXPECT_EQ(p->pixel(5, 5), (Color32{170, 0, 85, 192}));
}

TEST(OffscreenRender, AnAreaOfNoWholePixelOrBeyondAnyScreenIsRefused) {
  OffscreenWorld w;
  w.s.frames(1);
  Engine& e = w.s.engine;
  for (Engine::OffscreenRender how :
       {Engine::OffscreenRender{{0, 0, 0.5f, 20}, 1}, Engine::OffscreenRender{{0, 0, 40, 20}, 0},
        Engine::OffscreenRender{{0, 0, 40, 20}, std::nanf("")},
        Engine::OffscreenRender{{0, 0, 40000, 20}, 1}})
    EXPECT_EQ(e.render_offscreen(w.area(), how), nullptr) << how.area.width << " " << how.scale;
}

}  // namespace
}  // namespace brenvale
