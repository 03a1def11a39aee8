/*
 * Plays two-finger touches through the gesture host and checks what the pinch recognizer reports.
 * Touches queued with down, move and up take effect at the next frame(), which is also when
 * reports are recorded, so the order of these calls sets the frame numbers. Possible becomes Began
 * once the spread has changed enough, or Failed if a third finger comes first or the fingers lift
 * too early. The multipliers are relative to the spread last reported, so their product is the
 * total change.
 */
#include "platform/engine/gesture/PinchGestureRecognizer.hpp"

#include <gtest/gtest.h>

#include "support/GestureFixture.hpp"

namespace brenvale {
namespace {

using S = GestureState;
constexpr Vec2 kAt{540, 960};

// Each report stores scale_multiplier as its value, which of("pinch") and
// executing_product("pinch") read back.
struct PinchFixture : GestureFixture {
  std::shared_ptr<PinchGestureRecognizer> pinch = std::make_shared<PinchGestureRecognizer>();
  PinchFixture() {
    record<PinchGestureRecognizer>("pinch", *pinch, &PinchGestureRecognizer::scale_multiplier);
    host->add(pinch);
  }
};

TEST_F(PinchFixture, ReportsEachStateAndMultipliersThatMultiplyToTheSpreadRatio) {
  play(GestureScript::pinch(kAt, 2.5f, 10));
  // A run of equal states counts once here: the ten Executing reports show up as one, while
  // of("pinch") keeps all 13 (Possible, Began, 10 Executing, Ended).
  EXPECT_EQ(states("pinch"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  EXPECT_NEAR(executing_product("pinch"), 2.5f, 1e-4);
  const auto r = of("pinch");
  // Down in frame 0; the first step (400 -> 460 px) passes the threshold: Began and Executing
  // in frame 1, then one Executing per moving frame, Ended when the fingers lift.
  ASSERT_EQ(r.size(), 13u);
  EXPECT_EQ(r[1].frame, 1u);
  EXPECT_EQ(r[1].value, 1.0f);
  EXPECT_EQ(r[2].frame, 1u);
  EXPECT_NEAR(r[2].value, 460.0f / 400.0f, 1e-5);
  EXPECT_NEAR(r[3].value, 520.0f / 460.0f, 1e-5);
  EXPECT_EQ(r.back().state, S::Ended);
  EXPECT_EQ(r.back().value, 1.0f);
  EXPECT_EQ(r.back().focus, kAt);
}

struct ThresholdCase {
  float spread_change_px;
  float pixels_per_unit;
  bool begins;
};

class PinchThreshold : public PinchFixture, public ::testing::WithParamInterface<ThresholdCase> {};

// 0.15 units: 24 px at 160 px per unit, 48 px at 320.
TEST_P(PinchThreshold, BeginsOnlyOnceTheSpreadChangedByTheThreshold) {
  const ThresholdCase c = GetParam();
  host->set_pixels_per_unit(c.pixels_per_unit);
  const Vec2 a{300, 900}, b{700, 900};
  down(1, a);
  down(2, b);
  frame();
  // The spread starts at 400 px and changes in quarters. With 24.5 px it stands at 18.375 px after
  // three frames, still under 24, so the pinch begins in the fourth, just before the lift.
  for (int i = 1; i <= 4; ++i) {
    move(2, b + Vec2{c.spread_change_px * static_cast<float>(i) / 4, 0});
    frame();
  }
  up(1, a);
  up(2, b + Vec2{c.spread_change_px, 0});
  frame();
  if (c.begins) {
    EXPECT_EQ(states("pinch"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  } else {
    EXPECT_EQ(states("pinch"), seq({S::Possible, S::Failed}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pinch, PinchThreshold,
    ::testing::Values(ThresholdCase{20, 160, false}, ThresholdCase{23.5f, 160, false},
                      ThresholdCase{24.5f, 160, true}, ThresholdCase{-24.5f, 160, true},
                      ThresholdCase{40, 320, false}, ThresholdCase{50, 320, true}));

TEST_F(PinchFixture, AThirdFingerBeforeItBeginsFailsIt) {
  down(1, {300, 900});
  down(2, {700, 900});
  down(3, {500, 500});
  frame();
  EXPECT_EQ(states("pinch"), seq({S::Possible, S::Failed}));
  EXPECT_EQ(pinch->state(), S::Failed);
}

TEST_F(PinchFixture, AThirdFingerAfterItBeganIsIgnored) {
  down(1, {300, 900});
  down(2, {700, 900});
  frame();
  move(2, {800, 900});
  frame();
  down(3, {100, 100});
  move(2, {1000, 900});
  frame();
  EXPECT_EQ(pinch->state(), S::Executing);
  EXPECT_EQ(pinch->tracked_touch_count(), 2u);
  // The spread goes 400, 500, 700 px, so the multipliers are 1.25 and 1.4, together 1.75. Had
  // finger 3 been taken in, the product would differ.
  EXPECT_NEAR(executing_product("pinch"), 700.0f / 400.0f, 1e-5);
}

// After it ends, the finger still down pinches again with a new one.
TEST_F(PinchFixture, KeptFingerStartsTheNextPinch) {
  down(1, {300, 900});
  down(2, {700, 900});
  frame();
  move(2, {800, 900});
  frame();
  up(2, {800, 900});
  frame();
  down(3, {500, 900});
  frame();
  move(3, {400, 900});
  frame();
  EXPECT_EQ(states("pinch"), seq({S::Possible, S::Began, S::Executing, S::Ended, S::Possible,
                                  S::Began, S::Executing}));
  // Finger 1 at 300 and finger 3 at 500 start a new 200 px spread; the move to 400 halves it. The
  // value starts from this new spread, not from the 500 px of the first pinch.
  EXPECT_NEAR(of("pinch").back().value, 100.0f / 200.0f, 1e-5);
}

struct FlagCase {
  bool clear;
  bool pinches_after_failing;
};

class PinchAfterFail : public PinchFixture, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PinchAfterFail, FingersDownAtAFailAreKeptOrDroppedAsTheFlagSays) {
  pinch->set_clear_tracked_touches_on_end_or_fail(GetParam().clear);
  down(1, {300, 900});
  down(2, {700, 900});
  down(3, {500, 500});
  frame();
  up(3, {500, 500});
  frame();
  // Finger 3 is gone by now, and the spread widens from 400 to 600 px, far past the threshold.
  // Whether a pinch starts depends on fingers 1 and 2 still being tracked.
  move(2, {900, 900});
  frame();
  EXPECT_EQ(pinch->state() == S::Executing, GetParam().pinches_after_failing);
}

INSTANTIATE_TEST_SUITE_P(Pinch, PinchAfterFail,
                         ::testing::Values(FlagCase{false, true}, FlagCase{true, false}));

}  // namespace
}  // namespace brenvale
