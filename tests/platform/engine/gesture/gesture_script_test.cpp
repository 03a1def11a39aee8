/*
 * Builds pinch and drag scripts and checks their frames: how many there are, what each finger does
 * in them, and how seconds become a frame count of at least 1.
 */
#include "platform/engine/gesture/GestureScript.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

using Kind = InputEvent::Kind;

TEST(GestureScript, FingersGoDownFirstMoveThenLiftWithTheirOwnIds) {
  // Six frames: one down, four moves, one up. The spread grows from 100 to 300 px about x = 500,
  // so the first finger starts at 450 and the second ends at 650.
  const auto frames = GestureScript::pinch({500, 500}, 3, 4, 100, 7);
  ASSERT_EQ(frames.size(), 6u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].size(), 2u);
    const Kind want = i == 0                   ? Kind::TouchDown
                      : i + 1 == frames.size() ? Kind::TouchUp
                                               : Kind::TouchMove;
    EXPECT_EQ(frames[i][0].kind, want);
    EXPECT_EQ(frames[i][0].touch_id, 7);
    EXPECT_EQ(frames[i][1].touch_id, 8);
  }
  EXPECT_EQ(frames.front()[0].position, (Vec2{450, 500}));
  EXPECT_EQ(frames.back()[1].position, (Vec2{650, 500}));
}

TEST(GestureScript, ADragHoldsStillBeforeItMoves) {
  const auto frames = GestureScript::drag({0, 0}, {100, 50}, 2, 3);
  // 1 down + 3 still + 2 moving + 1 up = 7.
  ASSERT_EQ(frames.size(), 7u);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(frames[i].empty());
  EXPECT_EQ(frames[4][0].position, (Vec2{50, 25}));
  EXPECT_EQ(frames[6][0].kind, Kind::TouchUp);
}

TEST(GestureScript, SecondsBecomeWholeFrames) {
  EXPECT_EQ(GestureScript::frames_for(0.5), 30);
  EXPECT_EQ(GestureScript::frames_for(0), 1);
  EXPECT_EQ(GestureScript::frames_for(0.1, 0.05), 2);
}

}  // namespace
}  // namespace brenvale
