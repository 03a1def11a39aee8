/*
 * Turns two fingers around each other and checks the rotation the twist recognizer reports. Each
 * Executing report carries the change in angle, in radians, since the one before, so executing_sum
 * gives the whole turn, while Began and Ended carry 0. Beginning takes both a large enough angle
 * and enough finger movement. Once begun, the twist outlives the loss of one finger, but when it
 * fails the fingers then down are dropped.
 */
#include "platform/engine/gesture/TwistGestureRecognizer.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include "support/GestureFixture.hpp"

namespace brenvale {
namespace {

using S = GestureState;
constexpr Vec2 kAt{540, 960};
constexpr float kPi = std::numbers::pi_v<float>;

struct TwistFixture : GestureFixture {
  std::shared_ptr<TwistGestureRecognizer> twist = std::make_shared<TwistGestureRecognizer>();
  TwistFixture() {
    record<TwistGestureRecognizer>("twist", *twist, &TwistGestureRecognizer::rotation_delta);
    host->add(twist);
  }
};

class TwistTurn : public TwistFixture, public ::testing::WithParamInterface<float> {};

TEST_P(TwistTurn, DeltasAddUpToTheAngleTurned) {
  const float degrees = GetParam();
  play(GestureScript::twist(kAt, degrees, 12));
  EXPECT_EQ(states("twist"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  // 200 degrees over 12 frames is about 16.7 per frame. Adding such small steps gives 200, where
  // comparing the first and last angle could also be read as -160.
  EXPECT_NEAR(executing_sum("twist"), degrees * kDeg2Rad, 1e-4);
  const auto r = of("twist");
  EXPECT_EQ(r[1].value, 0.0f);  // Began
  EXPECT_EQ(r.back().value, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Twist, TwistTurn, ::testing::Values(90.0f, -90.0f, 200.0f));

// The script splits a turn into steps of at most 90 degrees, so none wraps around.
TEST_F(TwistFixture, AFullTurnInTwoScriptFramesStillAddsUpToTwoPi) {
  play(GestureScript::twist(kAt, 360, 2));
  EXPECT_NEAR(executing_sum("twist"), 2 * kPi, 1e-4);
}

struct ThresholdCase {
  float spread_px;
  float radians;
  bool begins;
};

class TwistThreshold : public TwistFixture, public ::testing::WithParamInterface<ThresholdCase> {};

// 0.05 rad of turn, and a finger moved by 0.01 units (1.6 px).
TEST_P(TwistThreshold, BeginsOnceBothTheAngleAndTheMovementArePassed) {
  const ThresholdCase c = GetParam();
  play(GestureScript::twist(kAt, c.radians * kRad2Deg, 4, c.spread_px));
  if (c.begins) {
    EXPECT_EQ(states("twist"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  } else {
    EXPECT_EQ(states("twist"), seq({S::Possible, S::Failed}));
  }
}

// A finger moves by half the spread times the angle. At 400 px, 0.055 rad is 11 px, so the angle
// decides there. At 2 px, 0.5 rad moves a finger by about 0.5 px, under the 1.6 px needed; at 40
// px it is about 10 px.
INSTANTIATE_TEST_SUITE_P(Twist, TwistThreshold,
                         ::testing::Values(ThresholdCase{400, 0.045f, false},
                                           ThresholdCase{400, 0.055f, true},
                                           ThresholdCase{2, 0.5f, false},
                                           ThresholdCase{40, 0.5f, true}));

// With one of two fingers lifted it goes on; a new second finger picks it up without a jump.
TEST_F(TwistFixture, OneFingerLeftKeepsItGoingUntilTheLastLifts) {
  down(1, {340, 960});
  down(2, {740, 960});
  frame();
  move(2, {540, 1160});  // the line turns by 45 degrees
  frame();
  up(2, {540, 1160});
  frame();
  // The line stood at 45 degrees when finger 2 lifted and stands at 90 with finger 3. Those 45
  // degrees come from swapping fingers, not from turning, so they must not enter the sum.
  down(3, {340, 1160});  // 90 degrees from finger 1
  frame();
  move(3, {140, 960});  // 180 degrees from finger 1
  frame();
  EXPECT_EQ(twist->state(), S::Executing);
  up(1, {340, 960});
  up(3, {140, 960});
  frame();
  EXPECT_EQ(states("twist"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  // 45 degrees by finger 2 and 90 by finger 3, from 90 to 180: 135 in total. Counting the swap
  // would give 180.
  EXPECT_NEAR(executing_sum("twist"), kPi / 4 + kPi / 2, 1e-4);
}

TEST_F(TwistFixture, FingersDownWhenItFailsAreDroppedUntilTheyLift) {
  down(1, {340, 960});
  down(2, {740, 960});
  down(3, {540, 500});
  frame();
  up(3, {540, 500});
  frame();
  // A 45-degree turn by two fingers, which would begin a twist if they were still tracked after
  // the failure.
  move(2, {540, 1160});
  frame();
  EXPECT_EQ(states("twist"), seq({S::Possible, S::Failed}));
  EXPECT_EQ(twist->tracked_touch_count(), 0u);
}

}  // namespace
}  // namespace brenvale
