/*
 * Runs tweens on the nodes of a small test screen and checks where they end: exactly on the
 * target, by the shorter way round for an angle, and with y untouched when only x is moved. The
 * nodes are made in the TestScreen callback, the tweens are started on the engine's runner, and
 * s.frames() then moves them on. A tween that has finished, or whose node was destroyed, must no
 * longer count in active().
 */
#include "platform/engine/tween/TweenRunner.hpp"

#include <gtest/gtest.h>

#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

TEST(TweenRunner, EachKindEndsExactlyOnTarget) {
  TestScreen s([](Node& c) {
    c.create_child("Panel").rect().set_anchored_position({0, -50});
    c.create_child("Arrow");
    c.create_child("Drop").rect().set_local_scale({1, 0, 1});
  });
  TweenRunner& t = s.engine.tweens();
  t.move_anchored(s.node("Panel"), {-500, -369.28f}, 0.5f);
  t.rotate(s.node("Arrow"), {0, 0, -179}, 0.2f);
  t.scale_y(s.node("Drop"), 1, 0.2f);
  s.frames(10);
  Vec2 mid = s.node("Panel").rect().anchored_position();
  EXPECT_GT(mid.x, -500);
  EXPECT_LT(mid.x, 0);
  s.frames(30);
  EXPECT_EQ(s.node("Panel").rect().anchored_position(), (Vec2{-500, -369.28f}));
  EXPECT_NEAR(s.node("Arrow").rect().local_euler().z, 181, 1e-3);  // -179 as an angle in [0, 360)
  EXPECT_EQ(s.node("Drop").rect().local_scale().y, 1);
  EXPECT_EQ(t.active(), 0u);
}

TEST(TweenRunner, RotationTakesTheShortestWay) {
  TestScreen s([](Node& c) { c.create_child("Arrow").rect().set_local_euler({0, 0, -179}); });
  s.engine.tweens().rotate(s.node("Arrow"), {0, 0, 0}, 0.2f);
  s.frames(3);
  float z = s.node("Arrow").rect().local_euler().z;  // from 181 towards 360, not down through 90
  EXPECT_GT(z, 181);
}

TEST(TweenRunner, XOnlyKeepsYAndNewTweenReplacesOld) {
  TestScreen s([](Node& c) { c.create_child("Switch").rect().set_anchored_position({0, 7}); });
  TweenRunner& t = s.engine.tweens();
  t.move_anchored_x(s.node("Switch"), 97, 0.2f);
  s.frames(2);
  // Starts while the first tween is still on its way; if both stayed alive, the older one would
  // keep pulling x towards 97.
  t.move_anchored_x(s.node("Switch"), -97, 0.2f);
  s.frames(20);
  EXPECT_EQ(s.node("Switch").rect().anchored_position(), (Vec2{-97, 7}));
}

TEST(TweenRunner, RemovedNodeEndsItsTweenQuietly) {
  TestScreen s([](Node& c) { c.create_child("P"); });
  s.engine.tweens().move_anchored(s.node("P"), {10, 10}, 1);
  s.node("P").destroy();
  s.frames(3);
  EXPECT_EQ(s.engine.tweens().active(), 0u);
}

}  // namespace
}  // namespace brenvale
