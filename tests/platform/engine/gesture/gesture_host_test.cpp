/*
 * Drives pinch, twist and press-drag recognisers through a gesture host and checks which reports
 * reach their handlers. A typical test adds recognisers, puts fingers down, moves and lifts them
 * over several frames, then compares the states recorded under each name. Permissions and extra
 * handlers are set before a recogniser is added, so its first report is already covered. A second
 * fixture puts a slider and a button on the same screen to see who gets a finger, and the last
 * test feeds a host its touches by hand.
 */
#include "platform/engine/gesture/GestureHost.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/gesture/PinchGestureRecognizer.hpp"
#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"
#include "platform/engine/gesture/TwistGestureRecognizer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "support/GestureFixture.hpp"

namespace brenvale {
namespace {

using S = GestureState;
constexpr Vec2 kAt{540, 960};

// The three recognisers with the workspace's settings.
struct HostFixture : GestureFixture {
  std::shared_ptr<PinchGestureRecognizer> pinch = std::make_shared<PinchGestureRecognizer>();
  std::shared_ptr<TwistGestureRecognizer> twist = std::make_shared<TwistGestureRecognizer>();
  std::shared_ptr<PressDragGestureRecognizer> drag = std::make_shared<PressDragGestureRecognizer>();

  // Recording is subscribed here, before a test can add handlers of its own, so the records come
  // first in handler order. Pinch and twist also record their change per report, which the tests
  // multiply or add up.
  HostFixture() {
    drag->set_minimum_duration(0.01);
    record<PinchGestureRecognizer>("pinch", *pinch, &PinchGestureRecognizer::scale_multiplier);
    record<TwistGestureRecognizer>("twist", *twist, &TwistGestureRecognizer::rotation_delta);
    record<PressDragGestureRecognizer>("drag", *drag);
  }
  void allow_all() {
    // The casts give the list one element type; three different pointer types would not deduce.
    for (GestureRecognizer* r : {static_cast<GestureRecognizer*>(pinch.get()),
                                 static_cast<GestureRecognizer*>(twist.get()),
                                 static_cast<GestureRecognizer*>(drag.get())})
      r->set_allow_simultaneous_execution_with_all(true);
  }
  // The order matters to tests in which the pinch has to be handled before the twist.
  void add_all() {
    host->add(pinch);
    host->add(twist);
    host->add(drag);
  }
  // Fingers 1 and 2 down, a frame, finger 2 farther out (to 840, 960), a frame: a pinch under
  // way, both fingers still down.
  void spread_two_fingers() {
    down(1, {340, 960});
    down(2, {740, 960});
    frame();
    move(2, {840, 960});
    frame();
  }
  // Collects the frame numbers in a set, so two recognisers can be compared for having executed in
  // exactly the same frames.
  std::set<std::uint64_t> executing_frames(const std::string& who) const {
    std::set<std::uint64_t> out;
    for (const auto& r : of(who))
      if (r.state == S::Executing) out.insert(r.frame);
    return out;
  }
};

TEST_F(HostFixture, IsTheEnginesGestureService) {
  EXPECT_EQ(engine.service<GestureHost>(), host.get());
}

// One finger down (the drag begins), a second one, then both turn and spread apart.
TEST_F(HostFixture, PinchTwistAndDragOnTheSameFingersReportInTheSameFrames) {
  allow_all();
  add_all();
  // The drag gets two frames with one finger, so it is already under way when the second finger
  // lands.
  down(1, {440, 960});
  frame(2);
  down(2, {640, 960});
  frame();
  for (int i = 1; i <= 6; ++i) {
    const float a = 0.25f * static_cast<float>(i);
    const float half = 100 + 20 * static_cast<float>(i);
    // The fingers stay opposite each other around kAt. The arm starts at 100 and angle 0, and
    // after six steps it is 100 + 20 * 6 = 220 long at 0.25 * 6 = 1.5 radians.
    const Vec2 arm = Vec2{std::cos(a), std::sin(a)} * half;
    move(1, kAt - arm);
    move(2, kAt + arm);
    frame();
  }
  const auto moving = executing_frames("drag");
  EXPECT_EQ(moving.size(), 6u);
  EXPECT_EQ(executing_frames("pinch"), moving);
  EXPECT_EQ(executing_frames("twist"), moving);
  // The multipliers of successive reports chain together, so their product is the whole spread,
  // 220 / 100 = 2.2. The twist deltas add up to the whole turn of 1.5.
  EXPECT_NEAR(executing_product("pinch"), 220.0f / 100.0f, 1e-4);
  EXPECT_NEAR(executing_sum("twist"), 1.5f, 1e-4);
}

// Which permission is given, and whether the twist is then expected to run beside the pinch.
struct BlockCase {
  bool twist_allows_all;
  bool twist_allows_pinch;
  bool pinch_allows_twist;
  bool twist_runs;
};

class HostBlocking : public HostFixture, public ::testing::WithParamInterface<BlockCase> {};

// The pinch is added first and begins first; the twist may join only if one side allows it.
TEST_P(HostBlocking, AnExecutingRecognizerBlocksOthersThatAreNotSimultaneous) {
  const BlockCase c = GetParam();
  twist->set_allow_simultaneous_execution_with_all(c.twist_allows_all);
  if (c.twist_allows_pinch) twist->allow_simultaneous_execution(pinch);
  if (c.pinch_allows_twist) pinch->allow_simultaneous_execution(twist);
  host->add(pinch);
  host->add(twist);
  down(1, {440, 960});
  down(2, {640, 960});
  frame();
  for (int i = 1; i <= 4; ++i) {
    const float a = 0.2f * static_cast<float>(i);
    // The fingers turn to 0.8 radians while the arm grows from 100 to 220, so both gestures have
    // movement enough and only the permission decides.
    const Vec2 arm = Vec2{std::cos(a), std::sin(a)} * (100 + 30 * static_cast<float>(i));
    move(1, kAt - arm);
    move(2, kAt + arm);
    frame();
  }
  EXPECT_EQ(pinch->state(), S::Executing);
  EXPECT_EQ(twist->executing(), c.twist_runs);
  const auto twist_states = states("twist");
  // The final state alone would miss a twist that began and was then stopped, so the Began reports
  // are counted too.
  EXPECT_EQ(std::count(twist_states.begin(), twist_states.end(), S::Began), c.twist_runs ? 1 : 0);
}

// With no permission the twist is blocked; each of the three permissions is enough by itself,
// including the one given from the pinch's side.
INSTANTIATE_TEST_SUITE_P(Host, HostBlocking,
                         ::testing::Values(BlockCase{false, false, false, false},
                                           BlockCase{true, false, false, true},
                                           BlockCase{false, true, false, true},
                                           BlockCase{false, false, true, true}));

TEST_F(HostFixture, DisabledHostReportsNothingAndEnabledAgainItWorks) {
  allow_all();
  add_all();
  host->set_enabled(false);
  play(GestureScript::pinch(kAt, 2, 5));
  EXPECT_TRUE(reports.empty());
  host->set_enabled(true);
  play(GestureScript::pinch(kAt, 2, 5));
  // The same script now gives a full gesture from Possible on, so nothing was left over from the
  // run while disabled.
  EXPECT_EQ(states("pinch"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
}

TEST_F(HostFixture, DisablingMidGestureResetsWithoutAReport) {
  host->add(pinch);
  spread_two_fingers();
  ASSERT_EQ(pinch->state(), S::Executing);
  // Taken while the pinch is executing; the count must still be the same at the end, which rules
  // out a Cancelled or Ended report for the reset.
  const std::size_t before = reports.size();
  host->set_enabled(false);
  EXPECT_EQ(pinch->state(), S::Possible);
  EXPECT_EQ(pinch->tracked_touch_count(), 0u);
  host->set_enabled(true);
  // Fingers already down when it came back are not tracked.
  move(2, {940, 960});
  up(1, {340, 960});
  up(2, {940, 960});
  frame();
  EXPECT_EQ(reports.size(), before);
}

// The host is the only owner: removal inside the report must keep the recogniser alive
// until its update has returned, and nothing of the removed ones reports again.
TEST_F(HostFixture, AHandlerMayRemoveRecognizersDuringAReport) {
  allow_all();
  // The handler needs the twist after the fixture's pointer is reset below. The raw pointer is
  // good only while the host still holds the twist; the handler uses it once, because the pinch is
  // removed in the same report.
  GestureRecognizer* twist_raw = twist.get();
  pinch->on_state_updated([&](GestureRecognizer& r) {
    if (r.state() != S::Began) return;
    host->remove(r);
    host->remove(*twist_raw);
  });
  std::vector<GestureState> later_handler;
  pinch->on_state_updated([&](GestureRecognizer& r) { later_handler.push_back(r.state()); });
  add_all();
  // Dropping the fixture's pointers leaves the host's as the last ones, so the removal in the
  // handler really gives up ownership.
  pinch.reset();
  twist.reset();
  play(GestureScript::pinch(kAt, 2, 5));
  // The recording handler was subscribed before the one that removes, so it still sees Began,
  // while the handler subscribed after it does not.
  EXPECT_EQ(states("pinch"), seq({S::Possible, S::Began}));
  EXPECT_EQ(later_handler, seq({S::Possible}));  // the Began report stopped at the removal
  EXPECT_EQ(states("twist"), seq({S::Possible}));
  EXPECT_EQ(host->size(), 1u);
  EXPECT_EQ(states("drag"), seq({S::Possible, S::Failed}));
}

TEST_F(HostFixture, AHandlerMayAddARecognizerThatStartsWithTheNextUpdate) {
  auto late = std::make_shared<PressDragGestureRecognizer>();
  // With no minimum duration the press can begin in the first frame its finger is down, as finger
  // 3 shows below.
  late->set_minimum_duration(0);
  record<PressDragGestureRecognizer>("late", *late);
  pinch->on_state_updated([&](GestureRecognizer& r) {
    if (r.state() == S::Began) host->add(late);
  });
  host->add(pinch);
  spread_two_fingers();
  EXPECT_TRUE(host->contains(*late));
  EXPECT_TRUE(of("late").empty());  // the fingers went down before it was added
  // Both old fingers are lifted first, so finger 3 is a fresh and single touch for the late
  // recogniser.
  up(1, {340, 960});
  up(2, {840, 960});
  frame();
  down(3, {100, 100});
  frame();
  EXPECT_EQ(states("late"), seq({S::Possible, S::Began}));
}

TEST_F(HostFixture, RemovedOrDisabledRecognizersAndUnsubscribedHandlersHearNothing) {
  int calls = 0;
  const int id = twist->on_state_updated([&](GestureRecognizer&) { ++calls; });
  // Only the handler with this id goes; the recording one stays, which is why the twist still has
  // reports below.
  twist->unsubscribe(id);
  add_all();
  host->remove(*pinch);
  // Unlike the removed pinch, the drag stays in the host and is only switched off.
  drag->set_enabled(false);
  play(GestureScript::pinch(kAt, 2, 5));
  EXPECT_FALSE(host->contains(*pinch));
  EXPECT_TRUE(of("pinch").empty());
  EXPECT_TRUE(of("drag").empty());
  EXPECT_FALSE(of("twist").empty());
  EXPECT_EQ(calls, 0);
}

// A slider across the lower half of the screen and a button above it; the gestures share the
// screen with them.
struct WidgetsAndGestures : HostFixture {
  Slider* slider = nullptr;
  int clicks = 0;

  WidgetsAndGestures() {
    // The builder fills in slider, so the pointer is usable only once the screen has been loaded
    // below.
    engine.register_screen(0, "widgets", [this](Node& root) {
      Node& canvas = root.create_child("Canvas");
      canvas.add_component<Canvas>();
      Node& s = canvas.create_child("Slider");
      // Placed 400 below the screen's centre, so its middle is at (540, 560), the height at which
      // the tests touch it. The button's middle is at (540, 1360).
      s.rect().place({0.5f, 0.5f}, {0, -400}, {800, 120});
      slider = &s.add_component<Slider>();
      Node& b = canvas.create_child("Button");
      b.rect().place({0.5f, 0.5f}, {0, 400}, {300, 120});
      b.add_component<Button>().add_listener([this] { ++clicks; });
    });
    engine.load_screen(0);
    allow_all();
    add_all();
    frame();
  }
};

TEST_F(WidgetsAndGestures, ADragThatBeganOnTheSliderMovesItAndNoGesture) {
  play(GestureScript::drag({240, 560}, {900, 560}, 10, 3));
  // The slider is 800 wide, from x = 140 to 940, so 900 is 95% of the way across; the bound leaves
  // room for how the track is laid out.
  EXPECT_GT(slider->value(), 0.8f);
  // Not even a Possible report may appear: a finger that went down on a widget is kept from the
  // recognisers altogether.
  EXPECT_TRUE(reports.empty());
}

TEST_F(WidgetsAndGestures, APressOnAButtonClicksItAndNoGesture) {
  // Start and end are the same point, which makes the drag script a press held in place.
  play(GestureScript::drag({540, 1360}, {540, 1360}, 1, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(WidgetsAndGestures, FingersBesideTheWidgetsStillMakeGestures) {
  // The fingers start around the screen's centre, in the gap between the slider and the button.
  play(GestureScript::pinch(kAt, 2, 5));
  EXPECT_EQ(states("pinch"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  EXPECT_EQ(slider->value(), 0);
}

TEST_F(WidgetsAndGestures, ASecondFingerBesideTheSliderIsTheGesturesWhileTheFirstSlides) {
  // Finger 0 lands on the slider and finger 1 well above it, so the recognisers get finger 1
  // alone.
  down(0, {240, 560});
  down(1, {540, 1000});
  frame(3);
  move(0, {700, 560});
  move(1, {600, 1100});
  frame();
  up(0, {700, 560});
  up(1, {600, 1100});
  frame();
  EXPECT_GT(slider->value(), 0.5f);
  EXPECT_EQ(states("drag"), seq({S::Possible, S::Began, S::Executing, S::Ended}));
  EXPECT_EQ(states("pinch"), seq({S::Possible, S::Failed}));  // one finger is no pinch
}

// A host driven by hand, for touches the input module never produces.
TEST(GestureHost, ATouchTakenAwayCancelsTheGesture) {
  Clock clock;
  std::vector<Touch> touches;
  // The host asks for the touches through this function, so edits to the vector show at the next
  // update. The return type is spelled out because a lambda would otherwise return a copy.
  GestureHost host([&]() -> const std::vector<Touch>& { return touches; }, clock);
  auto pinch = std::make_shared<PinchGestureRecognizer>();
  std::vector<GestureState> seen;
  pinch->on_state_updated([&](GestureRecognizer& r) { seen.push_back(r.state()); });
  host.add(pinch);

  touches = {{1, TouchPhase::Began, {100, 100}, {100, 100}, {}},
             {2, TouchPhase::Began, {500, 100}, {500, 100}, {}}};
  host.update();
  touches[1].phase = TouchPhase::Moved;
  touches[1].position = {700, 100};
  host.update();
  // Finger 1 is still down; losing one of the two is enough to cancel the pinch.
  touches[1].phase = TouchPhase::Cancelled;
  host.update();
  EXPECT_EQ(seen, seq({S::Possible, S::Began, S::Executing, S::Cancelled}));

  // Kept finger 1, and a new finger 3 that vanishes without lifting.
  touches = {{1, TouchPhase::Stationary, {100, 100}, {100, 100}, {}},
             {3, TouchPhase::Began, {300, 100}, {300, 100}, {}}};
  host.update();
  // Finger 3 drops out of the list with no Ended or Cancelled phase, so its absence is the only
  // sign the host gets.
  touches.pop_back();
  host.update();
  EXPECT_EQ(seen.back(), S::Cancelled);
}

}  // namespace
}  // namespace brenvale
