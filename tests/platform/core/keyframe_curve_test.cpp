/*
 * Checks curve values at, between and outside the keys, and that a copied curve keeps its own list
 * of keys.
 */
#include "platform/core/KeyframeCurve.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

KeyframeCurve double_hump() {
  KeyframeCurve c;
  for (auto [t, v] : {std::pair{0.f, 0.f}, {0.25f, 2.f}, {0.5f, 0.f}, {0.75f, 2.f}, {1.f, 0.f}})
    c.add_key(t, v);
  return c;
}

TEST(KeyframeCurve, DoubleHumpValues) {
  KeyframeCurve c = double_hump();
  struct {
    float t, v;
  } cases[] = {{0, 0},      {0.5f, 0},   {1, 0},  {0.25f, 2}, {0.75f, 2},
               {0.125f, 1}, {0.375f, 1}, {-3, 0}, {7, 0}};
  // Midway between two neighbouring keys the mean is expected, so 0.125 gives (0 + 2) / 2 = 1.
  // Times -3 and 7 lie outside the keys and take the end values.
  for (auto [t, v] : cases) EXPECT_NEAR(c.evaluate(t), v, 1e-6) << "t=" << t;
}

TEST(KeyframeCurve, TangentsScaleWithTheInterval) {
  // A straight line from (0, 0) to (2, 2) needs tangents of 1 per unit time.
  KeyframeCurve c({{0, 0, 1, 1}, {2, 2, 1, 1}});
  // In Hermite form the values give 0.3125 here and the tangents 0.09375 times the interval 2,
  // together 0.5; unscaled tangents would give 0.40625.
  EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(c.evaluate(1.5f), 1.5f, 1e-6);
}

TEST(KeyframeCurve, ClampHoldsEndValues) {
  KeyframeCurve c({{0.2f, 5, 0, 0}, {0.8f, -1, 0, 0}});
  EXPECT_EQ(c.evaluate(0), 5);
  EXPECT_EQ(c.evaluate(1), -1);
}

TEST(KeyframeCurve, CopyIsIndependent) {
  KeyframeCurve a = double_hump();
  KeyframeCurve b = a;
  b.add_key(0.1f, 9);
  EXPECT_EQ(a.length(), 5u);
  EXPECT_EQ(b.length(), 6u);
}

}  // namespace
}  // namespace brenvale
