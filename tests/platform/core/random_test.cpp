// Uniform draws over a half-open range: both ends of it, never beyond, an empty range, and
// a seed that repeats its draws.
#include "platform/core/Random.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace brenvale {
namespace {

TEST(Random, DrawsEveryNumberOfAHalfOpenRangeAndNoOther) {
  Random random(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(random.range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(Random, AnEmptyRangeGivesItsStart) {
  Random random;
  EXPECT_EQ(random.range(4, 4), 4);
  EXPECT_EQ(random.range(4, 1), 4);
  EXPECT_EQ(random.range(0, 1), 0);
}

TEST(Random, TheSameSeedRepeatsItsDraws) {
  Random a(7), b(7);
  std::vector<int> from_a, from_b;
  for (int i = 0; i < 50; ++i) {
    from_a.push_back(a.range(0, 1000));
    from_b.push_back(b.range(0, 1000));
  }
  EXPECT_EQ(from_a, from_b);
}

}  // namespace
}  // namespace brenvale
