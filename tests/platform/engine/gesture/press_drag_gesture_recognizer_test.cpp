/*
 * Drives one-finger presses frame by frame and checks when the press-drag recognizer begins,
 * fails, moves and ends. The finger has to stay down for the minimum duration without straying too
 * far; after that each move is reported with the finger's position as focus. Time advances by 1/60
 * s per frame(), so the number of frames played decides whether the duration has passed. Tests
 * that aren't about the duration shorten it to begin at once or after one frame.
 */
#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"

#include <gtest/gtest.h>

#include "support/GestureFixture.hpp"

namespace brenvale {
namespace {

using S = GestureState;

struct PressDragFixture : GestureFixture {
  std::shared_ptr<PressDragGestureRecognizer> drag = std::make_shared<PressDragGestureRecognizer>();
  PressDragFixture() {
    record<PressDragGestureRecognizer>("drag", *drag);
    host->add(drag);
  }
};

TEST_F(PressDragFixture, BeginsAfterAShortPressAndItsFocusFollowsTheFinger) {
  drag->set_minimum_duration(0.01);
  const Vec2 from{100, 200}, to{600, 1200};
  play(GestureScript::drag(from, to, 5));
  EXPECT_EQ(states("drag"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  const auto r = of("drag");
  // Possible, Began, five Executing and Ended. Began comes in the script's still frame, so its
  // focus is the starting point and the moves start in frame 2.
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[1].frame, 1u);  // one frame after the press, 1/60 s >= 0.01 s
  EXPECT_EQ(r[1].focus, from);
  for (int i = 1; i <= 5; ++i) {
    const GestureReport& e = r[1 + i];
    EXPECT_EQ(e.state, S::Executing);
    EXPECT_EQ(e.frame, 1u + i);
    const Vec2 want = from + (to - from) * (static_cast<float>(i) / 5);
    EXPECT_NEAR(e.focus.x, want.x, 1e-3);
    EXPECT_NEAR(e.focus.y, want.y, 1e-3);
  }
  EXPECT_EQ(r.back().focus, to);
}

TEST_F(PressDragFixture, BeginsWhenTheMinimumDurationHasPassed) {
  down(1, {100, 100});
  frame(36);  // frames 0..35: up to 35/60 s after the press
  EXPECT_EQ(drag->state(), S::Possible);
  frame();  // 36/60 s = 0.6 s
  EXPECT_EQ(drag->state(), S::Began);
}

TEST_F(PressDragFixture, ReportsNothingWhileTheFingerStandsStill) {
  drag->set_minimum_duration(0);
  down(1, {100, 100});
  frame(5);
  EXPECT_EQ(states("drag"), seq({S::Possible, S::Began}));
  move(1, {110, 100});
  frame(3);
  // Possible, Began and a single Executing for the 10 px move: the two frames after it, with the
  // finger at rest, add nothing.
  EXPECT_EQ(of("drag").size(), 3u);
}

struct EarlyCase {
  float moved_px;  // before the press lasted long enough
  bool lift_early;
  GestureState after;
};

class PressDragEarly : public PressDragFixture, public ::testing::WithParamInterface<EarlyCase> {};

// 0.35 units are 56 px at 160 px per unit.
TEST_P(PressDragEarly, FailsWhenTheFingerMovesTooFarOrLiftsBeforeTheDuration) {
  const EarlyCase c = GetParam();
  down(1, {100, 100});
  frame();
  move(1, {100 + c.moved_px, 100});
  if (c.lift_early) up(1, {100 + c.moved_px, 100});
  // Forty frames outlast the default 0.6 s (36 frames), so a press that is still valid has begun
  // by the end. It stays at Began because the finger doesn't move again.
  frame(40);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().state, c.after);
}

// 50 px is 0.3125 units, within the limit; 60 px is 0.375, beyond it. The last case doesn't move
// at all, so the early lift alone makes it fail.
INSTANTIATE_TEST_SUITE_P(PressDrag, PressDragEarly,
                         ::testing::Values(EarlyCase{50, false, S::Began},
                                           EarlyCase{60, false, S::Failed},
                                           EarlyCase{0, true, S::Failed}));

TEST_F(PressDragFixture, ASecondFingerBeforeItBeginsFailsItOneAfterIsIgnored) {
  drag->set_minimum_duration(0.01);
  down(1, {100, 100});
  down(2, {500, 500});
  frame();
  EXPECT_EQ(drag->state(), S::Failed);

  // Both fingers have to leave before finger 3 can start a fresh press on the same recognizer.
  up(1, {100, 100});
  up(2, {500, 500});
  frame();
  down(3, {100, 100});
  frame(2);
  down(4, {500, 500});
  move(3, {150, 100});
  frame();
  EXPECT_EQ(drag->state(), S::Executing);
  EXPECT_EQ(drag->focus(), (Vec2{150, 100}));
}

}  // namespace
}  // namespace brenvale
