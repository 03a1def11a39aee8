/*
 * Pins down how far text must shrink to fit an area around a given centre, and how that centre is
 * kept inside. Bounds grow point by point, scale() weighs their reach on each side against the
 * room left there, and the tightest side decides, between kSmallest and 1.
 */
#include "workspace/TextFit.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace brenvale {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The capture area of the editor: 368 units square about its centre; less the margin, the
// text may reach 178 units each way.
const Rect kArea{-184, -184, 368, 368};

TextFit::Bounds bounds(Vec2 low, Vec2 high) {
  TextFit::Bounds b;
  b.add(low);
  b.add(high);
  return b;
}

TEST(TextFit, ScalesTheTextDownToItsTightestEdgeAndNeverBelowTheSmallest) {
  struct Case {
    const char* what;
    Vec2 low, high, centre;
    float scale;
  };
  // The factor is room divided by reach, measured from the centre. Off centre at x 90, the right
  // side has 178 - 90 = 88 units of room for a reach of 190 - 90 = 100, hence 0.88. A centre on
  // the edge has no room at all, so the floor applies.
  const Case cases[] = {
      {"inside", {-100, -20}, {100, 20}, {0, 0}, 1},
      {"touching the inner edge", {-178, -20}, {178, 20}, {0, 0}, 1},
      {"twice too wide", {-356, -20}, {356, 20}, {0, 0}, 0.5f},
      {"too tall decides", {-100, -712}, {100, 20}, {0, 0}, 0.25f},
      {"too wide on one side only", {-50, -20}, {356, 20}, {0, 0}, 0.5f},
      {"off centre: the near edge decides", {-10, -10}, {190, 10}, {90, 0}, 0.88f},
      {"centre on the edge", {170, -10}, {190, 10}, {178, 0}, TextFit::kSmallest},
      {"far too large", {-1e6f, -1e6f}, {1e6f, 1e6f}, {0, 0}, TextFit::kSmallest},
      {"a point at infinity", {-10, -10}, {kInf, 10}, {0, 0}, TextFit::kSmallest},
  };
  const TextFit fit(kArea);
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(fit.scale(bounds(c.low, c.high), c.centre), c.scale) << c.what;
}

TEST(TextFit, NothingDrawnOrNaNCoordinatesLeaveTheScaleAlone) {
  const TextFit fit(kArea);
  EXPECT_EQ(fit.scale(TextFit::Bounds{}, {0, 0}), 1);
  TextFit::Bounds b;
  b.add({kNaN, 400});
  b.add({kNaN, -400});
  // x has no point; y decides.
  EXPECT_FLOAT_EQ(fit.scale(b, {0, 0}), 178.0f / 400);
  // The x counts although its y is NaN, but 178 / 356 = 0.5 is milder than y's 0.445. The -712
  // below gives 0.25 and takes over.
  b.add({356, kNaN});
  EXPECT_FLOAT_EQ(fit.scale(b, {0, 0}), 178.0f / 400);
  b.add({-712, kNaN});
  EXPECT_FLOAT_EQ(fit.scale(b, {0, 0}), 0.25f);
}

TEST(TextFit, KeepsTheCentreInsideTheAreaLessItsMargin) {
  struct Case {
    Vec2 centre, kept;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},       {{178, -178}, {178, -178}}, {{300, 0}, {178, 0}},
      {{0, -300}, {0, -178}}, {{-500, 500}, {-178, 178}}, {{179, 179}, {178, 178}},
  };
  const TextFit fit(kArea);
  for (const Case& c : cases) {
    const Vec2 kept = fit.keep_inside(c.centre);
    EXPECT_EQ(kept.x, c.kept.x) << c.centre.x << ", " << c.centre.y;
    EXPECT_EQ(kept.y, c.kept.y) << c.centre.x << ", " << c.centre.y;
  }
}

TEST(TextFit, TheMarginIsTakenFromEverySide) {
  // A margin of 5 moves each origin in by 5 and takes 10 off each length.
  const Rect inner = TextFit(Rect{10, 20, 100, 50}, 5).inner();
  EXPECT_EQ(inner, (Rect{15, 25, 90, 40}));
  EXPECT_EQ(TextFit(kArea).inner(), (Rect{-178, -178, 356, 356}));
}

}  // namespace
}  // namespace brenvale
