#include "workspace/HsvPicker.hpp"

#include <gtest/gtest.h>

#include "platform/engine/gesture/GestureScript.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using Kind = InputEvent::Kind;

// A picker of 200 x 100 units (square 164 wide, strip 24) at the middle of the screen.
struct HsvPickerTest : ::testing::Test {
  test_support::TestScreen screen{[](Node& canvas) {
    Node& n = canvas.create_child("Picker");
    n.rect().place({0.5f, 0.5f}, {0, 0}, {200, 100});
    n.add_component<HsvPicker>();
  }};
  HsvPicker& picker() { return *screen.node("Picker").get_component<HsvPicker>(); }
  std::vector<HsvColour> heard;
  void SetUp() override {
    screen.frames(1);
    picker().on_change([this](const HsvColour& c) { heard.push_back(c); });
  }
  void drag(Vec2 from, Vec2 to) {
    GestureScript::play(screen.engine, {{{Kind::TouchDown, 0, from}},
                                        {{Kind::TouchMove, 0, lerp(from, to, 0.5f)}},
                                        {{Kind::TouchMove, 0, to}},
                                        {{Kind::TouchUp, 0, to}}});
  }
};

TEST_F(HsvPickerTest, ADragStaysWithThePartItBeganIn) {
  picker().set_hsv({200, 0.5f, 0.5f});
  EXPECT_TRUE(heard.empty());  // code's own change is not a finger's
  // Begun in the square, it crosses the strip: the hue stays, the cursor is held at the edge.
  drag(picker().square_point(0.25f, 0.75f), picker().strip_point(300) + Vec2{0, 200});
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(picker().hsv().h, 200);
  EXPECT_NEAR(picker().hsv().s, 1, 1e-5);
  EXPECT_NEAR(picker().hsv().v, 1, 1e-5);
  // Begun in the strip, it wanders over the square: saturation and value stay.
  drag(picker().strip_point(90), picker().square_point(0.1f, 0.1f));
  EXPECT_NEAR(picker().hsv().h, 0.9f * 360, 0.1f);  // the hue at the height of the finger
  EXPECT_NEAR(picker().hsv().s, 1, 1e-5);
  EXPECT_NEAR(picker().hsv().v, 1, 1e-5);
  EXPECT_EQ(heard.back(), picker().hsv());
}

TEST_F(HsvPickerTest, TheStripRunsFromRedAtTheTopRoundToRedAtTheBottom) {
  for (float h : {0.0f, 90.0f, 180.0f, 270.0f}) {
    drag(picker().strip_point(h), picker().strip_point(h));
    EXPECT_NEAR(picker().hsv().h, h, 0.01f) << h;
  }
  // Past the bottom is the end of the circle, which is red again, never 360.
  drag(picker().strip_point(270), picker().strip_point(359) - Vec2{0, 50});
  EXPECT_EQ(picker().hsv().h, 0);
}

TEST_F(HsvPickerTest, ACloneHasNoListener) {
  Node& copy = screen.node("Picker").instantiate(*screen.engine.find("Canvas"));
  screen.frames(1);
  auto* cloned = copy.get_component<HsvPicker>();
  heard.clear();
  GestureScript::play(screen.engine, {{{Kind::TouchDown, 0, cloned->square_point(0.5f, 0.5f)}},
                                      {{Kind::TouchUp, 0, cloned->square_point(0.5f, 0.5f)}}});
  EXPECT_NEAR(cloned->hsv().s, 0.5f, 1e-4);  // the copy, drawn over the original, took it
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace brenvale
