// librsvg's premultiplied pixels come out as the engine's straight RGBA.
#include <gtest/gtest.h>

#include "tools/SvgRaster.hpp"

namespace brenvale {
namespace {

// The 4-unit viewBox is drawn 8 pixels wide, so each unit is two pixels and the rect fills columns
// 0 to 3. At half opacity the premultiplied red is about 0x60, and dividing by the alpha brings
// back 0xc0. One step of rounding before that division becomes about two after it, hence the wider
// tolerance on the colours than on the alpha.
TEST(SvgRaster, HalfCoveredColourKeepsItsColourAndHalvesItsAlpha) {
  const std::string doc =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4">)"
      R"(<rect x="0" y="0" width="2" height="4" fill="#c08040" fill-opacity="0.5"/></svg>)";
  tools::SvgPicture drawn = tools::SvgRaster::render(doc, 8);
  ASSERT_EQ(drawn.error, "");
  ASSERT_TRUE(drawn.picture);
  EXPECT_EQ(drawn.picture->width(), 8);
  const Color32 left = drawn.picture->pixel(1, 3);
  EXPECT_NEAR(left.r, 0xc0, 2);
  EXPECT_NEAR(left.g, 0x80, 2);
  EXPECT_NEAR(left.b, 0x40, 2);
  EXPECT_NEAR(left.a, 128, 1);
  // Column 6 is x = 3 in the viewBox, right of the rect. With an alpha of 0 there is nothing to
  // divide by, and the colour must stay 0.
  const Color32 right = drawn.picture->pixel(6, 3);
  EXPECT_EQ(right.a, 0);
  EXPECT_EQ(right.r, 0);
}

// A refusal is told by a non-empty error, for broken markup as for a size out of range at either
// end.
TEST(SvgRaster, RefusesWhatItCannotDraw) {
  EXPECT_NE(tools::SvgRaster::render("<svg", 8).error, "");
  EXPECT_NE(tools::SvgRaster::render("not svg at all", 8).error, "");
  const std::string ok = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)";
  EXPECT_EQ(tools::SvgRaster::render(ok, 0).error, "a picture of 0 pixels is out of range");
  EXPECT_NE(tools::SvgRaster::render(ok, 100000).error, "");
}

}  // namespace
}  // namespace brenvale
