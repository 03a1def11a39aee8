/*
 * Checks the conversion between HSV and RGB, with hue in degrees and the other channels from 0 to
 * 1. A table is run in both directions, then a grid of byte colours makes the round trip through
 * HSV. The remaining tests cover the edges: greys, which have no hue, hues outside the circle, and
 * saturation or value out of range.
 */
#include "workspace/HsvColour.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace brenvale {
namespace {

// Alpha is not compared, so a difference there goes unnoticed by the tests that use this.
void expect_near(Color a, Color b, const std::string& what) {
  EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
  EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
  EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
}

// Each row is read in both directions, so its hsv must be the form from_rgb returns: a grey listed
// with hue 77 would fail on the way back. For {270, 0.25, 0.8} the largest channel is 0.8 and the
// smallest 0.8 * (1 - 0.25) = 0.6; 270 lies halfway from blue to magenta, so red is halfway
// between them, 0.7.
struct Case {
  HsvColour hsv;
  Color rgb;
};

// Primaries, secondaries, points between them, darker and paler ones, and greys (hue 0).
const Case kCases[] = {
    {{0, 1, 1}, {1, 0, 0, 1}},
    {{60, 1, 1}, {1, 1, 0, 1}},
    {{120, 1, 1}, {0, 1, 0, 1}},
    {{180, 1, 1}, {0, 1, 1, 1}},
    {{240, 1, 1}, {0, 0, 1, 1}},
    {{300, 1, 1}, {1, 0, 1, 1}},
    {{30, 1, 1}, {1, 0.5f, 0, 1}},
    {{210, 1, 1}, {0, 0.5f, 1, 1}},
    {{330, 1, 1}, {1, 0, 0.5f, 1}},
    {{0, 1, 0.5f}, {0.5f, 0, 0, 1}},
    {{120, 0.5f, 1}, {0.5f, 1, 0.5f, 1}},
    {{270, 0.25f, 0.8f}, {0.7f, 0.6f, 0.8f, 1}},
    {{0, 0, 0}, {0, 0, 0, 1}},
    {{0, 0, 1}, {1, 1, 1, 1}},
    {{0, 0, 0.5f}, {0.5f, 0.5f, 0.5f, 1}},
};

TEST(HsvColour, ConvertsBothWaysOnATable) {
  for (const Case& c : kCases) {
    std::string what =
        std::to_string(c.hsv.h) + "," + std::to_string(c.hsv.s) + "," + std::to_string(c.hsv.v);
    expect_near(c.hsv.to_rgb(), c.rgb, what);
    HsvColour back = HsvColour::from_rgb(c.rgb);
    EXPECT_NEAR(back.h, c.hsv.h, 1e-3f) << what;
    EXPECT_NEAR(back.s, c.hsv.s, 1e-5f) << what;
    EXPECT_NEAR(back.v, c.hsv.v, 1e-5f) << what;
  }
}

TEST(HsvColour, EveryByteColourComesBackFromItsHsv) {
  // The steps 15, 17 and 51 all divide 255, so each channel reaches both 0 and 255: 18 * 16 * 6 =
  // 1728 colours.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 51) {
        Color c = to_color(Color32{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(b), 255});
        HsvColour hsv = HsvColour::from_rgb(c);
        EXPECT_GE(hsv.h, 0.0f);
        EXPECT_LT(hsv.h, 360.0f);
        // Compared as bytes, so float error in the conversion is tolerated as long as it doesn't
        // change the rounded value.
        EXPECT_EQ(to_color32(hsv.to_rgb()), to_color32(c)) << r << "," << g << "," << b;
      }
}

TEST(HsvColour, AGreyKeepsNoHueAndAnyHueGivesTheSameGrey) {
  for (float v : {0.0f, 0.25f, 1.0f}) {
    EXPECT_EQ(HsvColour::from_rgb({v, v, v, 1}), (HsvColour{0, 0, v}));
    for (float h : {0.0f, 77.0f, 200.0f})
      expect_near((HsvColour{h, 0, v}).to_rgb(), {v, v, v, 1}, "grey");
  }
}

TEST(HsvColour, TheHueWrapsRoundTheCircle) {
  struct Wrap {
    float h, same_as;
  };
  // -1e-7 is the delicate one: floats near 360 are about 3e-5 apart, so adding 360 to it gives
  // exactly 360, which must still draw as red.
  for (Wrap w : {Wrap{360, 0}, Wrap{720, 0}, Wrap{390, 30}, Wrap{-30, 330}, Wrap{-360, 0},
                 Wrap{-1e-7f, 0}, Wrap{359.999f, 359.999f}}) {
    expect_near((HsvColour{w.h, 0.8f, 0.9f}).to_rgb(), (HsvColour{w.same_as, 0.8f, 0.9f}).to_rgb(),
                std::to_string(w.h));
    expect_near(HsvColour::pure_hue(w.h), HsvColour::pure_hue(w.same_as), std::to_string(w.h));
  }
  // Just below red on the magenta side reads back near 360, never as 360 itself.
  HsvColour h = HsvColour::from_rgb({1, 0, 1e-4f, 1});
  // Blue at 1e-4 pulls the hue back by 60 * 1e-4 = 0.006 degrees, to about 359.994.
  EXPECT_LT(h.h, 360.0f);
  EXPECT_GT(h.h, 359.9f);
}

TEST(HsvColour, OutOfRangeSaturationAndValueAreClamped) {
  // Both clamp to 1, which at hue 0 is full red; below zero the value clamps to 0, which is black.
  expect_near((HsvColour{0, 2, 3}).to_rgb(), {1, 0, 0, 1}, "above");
  expect_near((HsvColour{0, -1, -1}).to_rgb(), {0, 0, 0, 1}, "below");
}

}  // namespace
}  // namespace brenvale
