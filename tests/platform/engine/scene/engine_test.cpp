#include "platform/engine/scene/Engine.hpp"

#include <gtest/gtest.h>

#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::Recorder;
using test_support::TestScreen;
using Trace = std::vector<std::string>;

TEST(Engine, AllNodesAreCreatedBeforeAnyComponentStarts) {
  Trace trace;
  TestScreen s([&](Node& c) {
    c.create_child("A").add_component<Recorder>(&trace, "a.");
    c.create_child("B").add_component<Recorder>(&trace, "b.");
  });
  EXPECT_EQ(trace, (Trace{"a.create", "b.create"}));
  s.frames(1);
  EXPECT_EQ(trace, (Trace{"a.create", "b.create", "a.start", "b.start", "a.update", "b.update"}));
}

TEST(Engine, InactiveNodeIsCreatedWhenFirstShownAndStartsNextFrame) {
  Trace trace;
  TestScreen s([&](Node& c) {
    Node& n = c.create_child("Hidden");
    n.set_active(false);
    n.add_component<Recorder>(&trace);
  });
  s.frames(2);
  EXPECT_TRUE(trace.empty());
  s.node("Hidden").set_active(true);
  EXPECT_EQ(trace, (Trace{"create"}));
  s.frames(1);
  EXPECT_EQ(trace, (Trace{"create", "start", "update"}));
}

TEST(Engine, FocusAndPauseReachLiveComponentsBeforeTheirUpdates) {
  Trace trace;
  TestScreen s([&](Node& c) { c.create_child("A").add_component<Recorder>(&trace); });
  s.frames(1);
  trace.clear();
  s.engine.post_pause(true);
  s.engine.post_focus(false);
  s.frames(1);
  EXPECT_EQ(trace, (Trace{"pause", "blur", "update"}));
}

TEST(Engine, PauseStopsFrameTime) {
  TestScreen s([](Node&) {});
  s.frames(3);
  double t = s.engine.clock().time();
  s.engine.post_pause(true);
  s.frames(5);
  EXPECT_EQ(s.engine.clock().time(), t + Clock::kDefaultStep * 0);
  s.engine.post_pause(false);
  s.frames(2);
  EXPECT_GT(s.engine.clock().time(), t);
}

// A task that waits one frame, started from a per-frame step, resumes in the next frame.
class OneFrameWaiter : public Cloneable<OneFrameWaiter> {
 public:
  std::vector<std::uint64_t> resumed_in;
  std::uint64_t started_in = 0;
  void on_update() override {
    if (task_count() > 0 || !resumed_in.empty()) return;
    started_in = engine()->clock().frame();
    start_task(run());
  }
  FrameTask run() {
    co_await NextFrame{};
    resumed_in.push_back(engine()->clock().frame());
  }
  std::string type_name() const override { return "OneFrameWaiter"; }
};

TEST(Engine, TaskStartedInUpdateWaitingOneFrameResumesNextFrame) {
  TestScreen s([](Node& c) { c.create_child("W").add_component<OneFrameWaiter>(); });
  s.frames(3);
  auto* w = s.node("W").get_component<OneFrameWaiter>();
  ASSERT_EQ(w->resumed_in.size(), 1u);
  EXPECT_EQ(w->resumed_in[0], w->started_in + 1);
}

// An end-of-frame task sees the frame that was just drawn.
class FrameReader : public Cloneable<FrameReader> {
 public:
  Color32 seen{};
  void on_start() override { start_task(run()); }
  FrameTask run() {
    co_await EndOfFrame{};
    seen = engine()->read_pixels({10, 10, 1, 1})->pixel(0, 0);
  }
  std::string type_name() const override { return "FrameReader"; }
};

TEST(Engine, EndOfFrameTaskReadsTheDrawnFrame) {
  TestScreen s([](Node& c) {
    Node& panel = c.create_child("Panel");
    panel.rect().stretch();
    panel.add_component<ImageView>().set_color({1, 0, 0, 1});
    c.create_child("R").add_component<FrameReader>();
  });
  s.frames(1);
  auto* r = s.node("R").get_component<FrameReader>();
  EXPECT_EQ(r->seen, (Color32{255, 0, 0, 255}));
}

TEST(Engine, RemovalTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
  Trace trace;
  TestScreen s([&](Node& c) { c.create_child("Gone").add_component<Recorder>(&trace); });
  Handle<Node> node = &s.node("Gone");
  Handle<Recorder> comp = node->get_component<Recorder>();
  node->destroy();
  EXPECT_TRUE(node);                                 // still there until the frame ends
  EXPECT_EQ(s.engine.find("Canvas/Gone"), nullptr);  // but no longer found by path
  s.frames(1);
  EXPECT_FALSE(node);
  EXPECT_FALSE(comp);
}

TEST(Engine, RemovedComponentsTasksAreStopped) {
  TestScreen s([](Node& c) { c.create_child("W").add_component<OneFrameWaiter>(); });
  s.frames(1);  // started its task in the first update
  EXPECT_EQ(s.engine.tasks().count(), 1u);
  s.node("W").destroy();
  s.frames(1);
  EXPECT_EQ(s.engine.tasks().count(), 0u);
}

TEST(Engine, CloneKeepsDesignBindingsButNotCodeListeners) {
  int designed = 0, added = 0;
  TestScreen s([&](Node& c) {
    Node& t = c.create_child("Template");
    t.create_child("Mark");
    t.add_component<Button>().bind("designed", [&] { ++designed; });
  });
  Node& tmpl = s.node("Template");
  tmpl.get_component<Button>()->add_listener([&] { ++added; });
  Node& copy = tmpl.instantiate(s.node(""));
  auto* b = copy.get_component<Button>();
  ASSERT_NE(b, tmpl.get_component<Button>());
  EXPECT_EQ(copy.child_count(), 1u);
  EXPECT_EQ(copy.child(0)->name(), "Mark");
  b->click();
  EXPECT_EQ(designed, 1);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(b->listener_count(), 0u);
}

TEST(Engine, CodeCanRemoveOnlyItsOwnListeners) {
  Button b;
  int designed = 0, mine = 0;
  b.bind("x", [&] { ++designed; });
  auto id = b.add_listener([&] { ++mine; });
  b.remove_listener(id);
  b.remove_all_listeners();
  b.click();
  EXPECT_EQ(designed, 1);
  EXPECT_EQ(mine, 0);
}

TEST(Engine, SliderClampsAtTheMomentAValueIsSet) {
  Slider s;  // range 0..1
  s.set_value(-8.040852f);
  EXPECT_EQ(s.value(), 0);
  s.set_max_value(30);
  s.set_min_value(-30);
  EXPECT_EQ(s.value(), 0);  // the earlier clamp is not undone by widening the range
  s.set_value(-8.040852f);
  EXPECT_FLOAT_EQ(s.value(), -8.040852f);
  s.set_max_value(-10);
  EXPECT_EQ(s.value(), -10);  // narrowing the range clamps again
}

TEST(Engine, ButtonClicksOnReleaseInsideOnly) {
  int clicks = 0;
  TestScreen s([&](Node& c) {
    Node& b = c.create_child("B");
    b.rect().place({0.5f, 0.5f}, {0, 0}, {100, 50});
    b.add_component<ImageView>();
    b.add_component<Button>().bind("count", [&] { ++clicks; });
  });
  s.tap({200, 150});
  EXPECT_EQ(clicks, 1);
  // Pressed inside, released outside: no click.
  s.engine.post_input({InputEvent::Kind::TouchDown, 0, {200, 150}});
  s.frames(1);
  s.engine.post_input({InputEvent::Kind::TouchMove, 0, {390, 290}});
  s.engine.post_input({InputEvent::Kind::TouchUp, 0, {390, 290}});
  s.frames(1);
  EXPECT_EQ(clicks, 1);
  // A tap beside the button does nothing.
  s.tap({20, 20});
  EXPECT_EQ(clicks, 1);
}

TEST(Engine, TopmostWidgetTakesTheTap) {
  int below = 0, above = 0;
  TestScreen s([&](Node& c) {
    Node& b = c.create_child("Below");
    b.rect().stretch();
    b.add_component<Button>().bind("b", [&] { ++below; });
    Node& cover = c.create_child("Cover");
    cover.rect().stretch();
    cover.add_component<ImageView>();  // an image takes touches, so nothing beneath it clicks
    Node& a = c.create_child("Above");
    a.rect().place({0.5f, 0.5f}, {0, 0}, {50, 50});
    a.add_component<Button>().bind("a", [&] { ++above; });
  });
  s.tap({200, 150});
  s.tap({20, 20});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
}

TEST(Engine, IdleFrameDoesNotDraw) {
  TestScreen s([](Node& c) { c.create_child("P").add_component<ImageView>(); });
  s.frames(1);
  EXPECT_TRUE(s.engine.drew_last_frame());
  s.frames(1);
  EXPECT_FALSE(s.engine.drew_last_frame());
  s.node("P").rect().set_anchored_position({5, 0});
  s.frames(1);
  EXPECT_TRUE(s.engine.drew_last_frame());
}

TEST(Engine, BackgroundLoadReportsProgressThenReplacesScreen) {
  Engine e({.width = 100, .height = 100});
  e.register_screen(0, "loading", [](Node& r) { r.create_child("Loading"); });
  e.register_screen(1, "editor", [](Node& r) { r.create_child("Editor"); });
  e.load_screen(0);
  auto load = e.load_screen_async(1);
  std::vector<float> seen;
  while (!load->done) {
    seen.push_back(load->progress);
    e.frame();
  }
  EXPECT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(load->progress, 1.0f);
  EXPECT_EQ(e.find("Loading"), nullptr);
  EXPECT_NE(e.find("Editor"), nullptr);
  EXPECT_EQ(e.screen_index(), 1);
}

TEST(Engine, KeptNodeSurvivesScreenLoad) {
  Engine e({.width = 100, .height = 100});
  e.register_screen(0, "a", [](Node& r) { r.create_child("Ads"); });
  e.register_screen(1, "b", [](Node& r) { r.create_child("Editor"); });
  e.load_screen(0);
  Handle<Node> ads = e.find("Ads");
  e.keep_across_loads(*ads);
  e.load_screen(1);
  EXPECT_TRUE(ads);
  EXPECT_EQ(e.find("Ads"), ads.get());
}

}  // namespace
}  // namespace brenvale
