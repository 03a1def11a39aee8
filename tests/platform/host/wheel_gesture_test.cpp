// The wheel's two fingers, frame by frame, as the window host posts them.
#include "platform/host/WheelGesture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brenvale {
namespace {

using Kind = InputEvent::Kind;

struct Touches {
  std::vector<std::vector<InputEvent>> frames;  // the frames that posted something
  int count(Kind kind) const {
    int n = 0;
    for (const auto& f : frames)
      for (const InputEvent& e : f) n += e.kind == kind;
    return n;
  }
  const std::vector<InputEvent>& last() const { return frames.back(); }
};

// Runs n frames of the gesture, a notch in the frames given.
Touches play(WheelGesture& wheel, int n, const std::vector<std::pair<int, float>>& notches,
             bool twist = false, Vec2 cursor = {200, 300}) {
  Touches run;
  for (int i = 0; i < n; ++i) {
    for (auto [at, amount] : notches)
      if (at == i) wheel.notch(cursor, amount, twist);
    std::vector<InputEvent> events = wheel.frame();
    if (!events.empty()) run.frames.push_back(std::move(events));
  }
  return run;
}

float distance(const std::vector<InputEvent>& fingers) {
  return (fingers[1].position - fingers[0].position).length();
}

TEST(WheelGesture, ARunOfNotchesIsOneTouchThatSpreadsByEachNotch) {
  WheelGesture wheel;
  // Three notches, the second and third while the fingers still move or wait to lift.
  const Touches run = play(wheel, 60, {{0, 1}, {2, 1}, {9, 1}});
  EXPECT_EQ(run.count(Kind::TouchDown), 2);
  EXPECT_EQ(run.count(Kind::TouchUp), 2);
  EXPECT_EQ(run.frames.front()[0].kind, Kind::TouchDown);
  EXPECT_EQ(run.last()[0].kind, Kind::TouchUp);
  EXPECT_NEAR(distance(run.last()), WheelGesture::kSpread * std::pow(1.1f, 3.0f), 0.5f);
  EXPECT_FALSE(wheel.down());
  // Centred on the first notch's cursor, along the x axis.
  EXPECT_NEAR((run.last()[0].position + run.last()[1].position).x * 0.5f, 200, 1e-3);
  EXPECT_NEAR(run.last()[0].position.y, 300, 1e-3);
}

TEST(WheelGesture, ATwistTurnsTheFingersAndANewRunStartsAfresh) {
  WheelGesture wheel;
  const Touches twist = play(wheel, 40, {{0, 1}, {1, 1}}, true);
  const std::vector<InputEvent>& up = twist.last();
  const Vec2 arm = up[1].position - up[0].position;
  EXPECT_NEAR(std::atan2(arm.y, arm.x) / kDeg2Rad, 16, 1e-3);
  EXPECT_NEAR(arm.length(), WheelGesture::kSpread, 0.5f);

  const Touches next = play(wheel, 40, {{0, -2}}, false, {50, 60});
  EXPECT_EQ(next.count(Kind::TouchDown), 2);
  EXPECT_NEAR(distance(next.frames.front()), WheelGesture::kSpread, 0.5f);
  EXPECT_NEAR(distance(next.last()), WheelGesture::kSpread / (1.1f * 1.1f), 0.5f);
  EXPECT_NEAR(next.last()[0].position.y, 60, 1e-3);
}

TEST(WheelGesture, NoNotchNoTouch) {
  WheelGesture wheel;
  EXPECT_TRUE(play(wheel, 30, {{3, 0}}).frames.empty());
}

}  // namespace
}  // namespace brenvale
