/*
 * Runs the engine frame by frame and checks when nodes are created, started, updated, drawn,
 * removed and replaced by a screen load, with the basics of button, slider, touch and back-key
 * handling. Many cases build a small tree under the node "Canvas" through TestScreen, act on it
 * between frames, and compare a trace of strings that its components append to. Cases that need
 * several registered screens build an Engine directly. Input, pause and focus are posted, so a
 * frame has to run before their effect is read. A trace is declared before the engine whose
 * components point to it, so that it outlives them.
 */
#include "platform/engine/scene/Engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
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
  // No frame has run yet: building the screen alone runs the creation hooks, in tree order.
  EXPECT_EQ(trace, (Trace{"a.create", "b.create"}));
  s.frames(1);
  // Both starts come before either update, so an update can count on its siblings having started.
  EXPECT_EQ(trace, (Trace{"a.create", "b.create", "a.start", "b.start", "a.update", "b.update"}));
}

TEST(Engine, InactiveNodeIsCreatedWhenFirstShownAndStartsNextFrame) {
  Trace trace;
  TestScreen s([&](Node& c) {
    Node& n = c.create_child("Hidden");
    // Switched off while the tree is still being built, so the screen's creation pass leaves the
    // component alone.
    n.set_active(false);
    n.add_component<Recorder>(&trace);
  });
  s.frames(2);
  EXPECT_TRUE(trace.empty());
  s.node("Hidden").set_active(true);
  // The creation hook has run inside set_active itself; start and the first update wait for the
  // next frame.
  EXPECT_EQ(trace, (Trace{"create"}));
  s.frames(1);
  EXPECT_EQ(trace, (Trace{"create", "start", "update"}));
}

TEST(Engine, FocusAndPauseReachLiveComponentsBeforeTheirUpdates) {
  Trace trace;
  TestScreen s([&](Node& c) { c.create_child("A").add_component<Recorder>(&trace); });
  s.frames(1);
  // Drops the first frame's lines, so what remains comes from the two posts and the frame that
  // delivers them.
  trace.clear();
  s.engine.post_pause(true);
  s.engine.post_focus(false);
  s.frames(1);
  // The posts arrive in the order they were made, ahead of the update. The update still comes
  // while paused; what a pause stops is the clock.
  EXPECT_EQ(trace, (Trace{"pause", "blur", "update"}));
}

TEST(Engine, PauseStopsFrameTime) {
  TestScreen s([](Node&) {});
  s.frames(3);
  double t = s.engine.clock().time();
  s.engine.post_pause(true);
  s.frames(5);
  // The added term is zero steps: five paused frames must leave the time exactly where it was, so
  // the comparison has no tolerance.
  EXPECT_EQ(s.engine.clock().time(), t + Clock::kDefaultStep * 0);
  s.engine.post_pause(false);
  s.frames(2);
  EXPECT_GT(s.engine.clock().time(), t);
}

// A task that waits one frame, started from a per-frame step, resumes in the next frame.
class OneFrameWaiter : public Cloneable<OneFrameWaiter> {
 public:
  // A list rather than a single number, so that a second resumption would show up as a second
  // entry.
  std::vector<std::uint64_t> resumed_in;
  std::uint64_t started_in = 0;
  void on_update() override {
    // Limits the component to one task in its life: the count blocks a second while the first
    // waits, and the filled list blocks another once it has finished.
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
  // With the task started in frame n, the second frame resumes it in n + 1 and the third must add
  // nothing.
  s.frames(3);
  auto* w = s.node("W").get_component<OneFrameWaiter>();
  ASSERT_EQ(w->resumed_in.size(), 1u);
  EXPECT_EQ(w->resumed_in[0], w->started_in + 1);
}

// An end-of-frame task sees the frame that was just drawn.
class FrameReader : public Cloneable<FrameReader> {
 public:
  Color32 seen{};
  // Started from the start hook, so the wait ends in the component's first frame, after that frame
  // has been drawn.
  void on_start() override { start_task(run()); }
  FrameTask run() {
    co_await EndOfFrame{};
    // Reads one pixel, which is enough because the tests cover (10, 10) with a plain colour; the
    // screen must reach that far.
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

// The kept layer (the system's adverts and chooser) is drawn over the screen, after the
// end-of-frame tasks: a capture holds the app's picture only, on a drawn and an idle frame.
TEST(Engine, KeptNodesShowOverTheScreenButNotInAnEndOfFrameRead) {
  Engine e({.width = 100, .height = 100});
  e.register_screen(0, "app", [](Node& root) {
    // Each layer gets its own Canvas, because keeping "System" moves it out of the screen's tree
    // and it must still draw there.
    for (const char* name : {"App", "System"}) root.create_child(name).add_component<Canvas>();
    Node& app = *root.find("App");
    Node& red = app.create_child("Red");
    red.rect().stretch();
    red.add_component<ImageView>().set_color({1, 0, 0, 1});
    app.create_child("R").add_component<FrameReader>();
    Node& blue = root.find("System")->create_child("Blue");
    blue.rect().stretch();
    blue.add_component<ImageView>().set_color({0, 0, 1, 1});
  });
  e.load_screen(0);
  e.keep_across_loads(*e.find("System"));
  e.frame();
  auto* r = e.find("App/R")->get_component<FrameReader>();
  // The two reads differ on purpose: the task saw red before the blue layer was added, while the
  // finished frame buffer has blue on top.
  EXPECT_EQ(r->seen, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(e.frame_buffer().pixel(10, 10), (Color32{0, 0, 255, 255}));
  e.frame();
  r->seen = {};
  // The start hook will not run again, so the task is started by hand; it waits for the end of the
  // next frame.
  r->start_task(r->run());
  e.frame();  // nothing changed, but a task reads the frame
  EXPECT_EQ(r->seen, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(e.frame_buffer().pixel(10, 10), (Color32{0, 0, 255, 255}));
}

TEST(Engine, RemovalTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
  Trace trace;
  TestScreen s([&](Node& c) { c.create_child("Gone").add_component<Recorder>(&trace); });
  // Handles are taken before the removal because they can still be asked once the objects are
  // freed, which a plain pointer could not.
  Handle<Node> node = &s.node("Gone");
  Handle<Recorder> comp = node->get_component<Recorder>();
  node->destroy();
  EXPECT_TRUE(node);                                 // still there until the frame ends
  EXPECT_EQ(s.engine.find("Canvas/Gone"), nullptr);  // but no longer found by path
  s.frames(1);
  EXPECT_FALSE(node);
  EXPECT_FALSE(comp);
}

TEST(Engine, DestroyChildrenRemovesEveryChildButNotTheParent) {
  TestScreen s([](Node& c) {
    Node& list = c.create_child("List");
    for (const char* name : {"A", "B", "C"}) list.create_child(name).create_child("Inner");
  });
  Node& list = s.node("List");
  // Watches one child's lifetime apart from the list's count: the count falls to zero at once,
  // while the node itself lasts until the frame ends.
  Handle<Node> last = list.child(2);
  list.destroy_children();
  EXPECT_EQ(list.child_count(), 0u);  // at once, as a list being refilled needs
  EXPECT_TRUE(last);
  s.frames(1);
  EXPECT_FALSE(last);
  EXPECT_EQ(s.engine.find("Canvas/List"), &list);
  // Outside a running screen the children go at once.
  Node loose("Loose");
  for (const char* name : {"A", "B", "C"}) loose.create_child(name);
  loose.destroy_children();
  EXPECT_EQ(loose.child_count(), 0u);
}

TEST(Engine, RemovedComponentsTasksAreStopped) {
  TestScreen s([](Node& c) { c.create_child("W").add_component<OneFrameWaiter>(); });
  s.frames(1);  // started its task in the first update
  // The task is still waiting on NextFrame here, so the removal below has a live task to deal
  // with.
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
  // Added by code after the template was built, in contrast to the named binding above; this is
  // the part a clone must leave behind.
  tmpl.get_component<Button>()->add_listener([&] { ++added; });
  Node& copy = tmpl.instantiate(s.node(""));
  auto* b = copy.get_component<Button>();
  ASSERT_NE(b, tmpl.get_component<Button>());
  EXPECT_EQ(copy.child_count(), 1u);
  EXPECT_EQ(copy.child(0)->name(), "Mark");
  // The copied binding captured the same counter by reference, so a click on the copy shows in
  // "designed".
  b->click();
  EXPECT_EQ(designed, 1);
  EXPECT_EQ(added, 0);
  // Counts code listeners alone: the binding that has just run is not included.
  EXPECT_EQ(b->listener_count(), 0u);
}

TEST(Engine, CodeCanRemoveOnlyItsOwnListeners) {
  Button b;
  int designed = 0, mine = 0;
  b.bind("x", [&] { ++designed; });
  auto id = b.add_listener([&] { ++mine; });
  b.remove_listener(id);
  // Removal by id and removal of all are tried in turn, and the named binding must survive both,
  // so the click still counts once in "designed".
  b.remove_all_listeners();
  b.click();
  EXPECT_EQ(designed, 1);
  EXPECT_EQ(mine, 0);
}

TEST(Engine, SliderClampsAtTheMomentAValueIsSet) {
  Slider s;  // range 0..1
  // Below the range, so 0 is stored and the requested number is forgotten; the check after
  // widening to -30..30 depends on that.
  s.set_value(-8.040852f);
  EXPECT_EQ(s.value(), 0);
  s.set_max_value(30);
  s.set_min_value(-30);
  EXPECT_EQ(s.value(), 0);  // the earlier clamp is not undone by widening the range
  s.set_value(-8.040852f);
  EXPECT_FLOAT_EQ(s.value(), -8.040852f);
  // The stored -8.04 now lies above the new maximum, so it is pulled down to -10, which is still
  // within the minimum of -30.
  s.set_max_value(-10);
  EXPECT_EQ(s.value(), -10);  // narrowing the range clamps again
}

TEST(Engine, ButtonClicksOnReleaseInsideOnly) {
  int clicks = 0;
  TestScreen s([&](Node& c) {
    Node& b = c.create_child("B");
    // On the 400 by 300 screen this puts (200, 150) on the button, and (390, 290) and (20, 20)
    // outside it.
    b.rect().place({0.5f, 0.5f}, {0, 0}, {100, 50});
    b.add_component<ImageView>();
    b.add_component<Button>().bind("count", [&] { ++clicks; });
  });
  s.tap({200, 150});
  EXPECT_EQ(clicks, 1);
  // Pressed inside, released outside: no click.
  s.engine.post_input({InputEvent::Kind::TouchDown, 0, {200, 150}});
  // Lets the press be handled in a frame of its own before the finger moves away.
  s.frames(1);
  s.engine.post_input({InputEvent::Kind::TouchMove, 0, {390, 290}});
  // The move and the release share a frame; the release point lies outside the button, so the
  // earlier press must not become a click.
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
    // Later siblings lie on top, so the order from the top is Above, Cover, Below.
    Node& a = c.create_child("Above");
    a.rect().place({0.5f, 0.5f}, {0, 0}, {50, 50});
    a.add_component<Button>().bind("a", [&] { ++above; });
  });
  s.tap({200, 150});
  // Misses the small button and lands on the cover, which takes the touch without clicking
  // anything; "below" therefore stays 0 although its button spans the screen.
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
  // Moving the rectangle is enough to make the next frame draw; no component is touched.
  s.node("P").rect().set_anchored_position({5, 0});
  s.frames(1);
  EXPECT_TRUE(s.engine.drew_last_frame());
}

// A headless job that keeps only a capture turns drawing off: a frame that reads the pixels
// still draws, whole, and turning drawing on draws the next frame whole.
TEST(Engine, WithDrawingOffOnlyAFrameThatReadsThePixelsDraws) {
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
  const long long screen = 400LL * 300;
  // Adds up the redrawn rectangles without merging overlaps. A whole redraw of the 400 by 300
  // screen comes to 120,000 pixels.
  auto redrawn = [](const Engine& e) {
    long long area = 0;
    for (const PixelBounds& r : e.redrawn_last_frame()) area += r.area();
    return area;
  };
  TestScreen s([](Node& c) {
    Node& panel = c.create_child("Panel");  // over the pixel read, a corner of the screen
    panel.rect().place({0, 0}, {0, 0}, {40, 40}, {0, 0});
    panel.add_component<ImageView>().set_color({1, 0, 0, 1});
  });
  s.frames(1);
  s.engine.set_drawing(false);
  s.node("Panel").get_component<ImageView>()->set_color({0, 1, 0, 1});
  s.frames(2);
  EXPECT_FALSE(s.engine.drew_last_frame());
  // Between frames a read returns what was last drawn: still red, although the panel has been
  // green for two undrawn frames.
  EXPECT_EQ(s.engine.read_pixels({10, 10, 1, 1})->pixel(0, 0), red);

  // Joining a live node, the reader starts in the next frame, and its end-of-frame wait is what
  // makes that frame draw.
  auto& reader = s.node("Panel").add_component<FrameReader>();
  s.frames(1);
  EXPECT_TRUE(s.engine.drew_last_frame());
  EXPECT_EQ(reader.seen, green);
  // The whole screen and not just the panel, since changes made during the undrawn frames have to
  // be caught up.
  EXPECT_EQ(redrawn(s.engine), screen);

  s.engine.set_drawing(true);
  // Nothing has changed since the reader's frame, so this whole redraw comes from turning drawing
  // back on.
  s.frames(1);
  EXPECT_TRUE(s.engine.drew_last_frame());
  EXPECT_EQ(redrawn(s.engine), screen);
  s.node("Panel").get_component<ImageView>()->set_color({0, 0, 1, 1});
  s.frames(1);
  // Just the panel changed colour, 40 by 40 or 1,600 of the 120,000 pixels.
  EXPECT_LT(redrawn(s.engine), screen);  // and partly again after that
}

TEST(Engine, BackgroundLoadReportsProgressThenReplacesScreen) {
  Engine e({.width = 100, .height = 100});
  e.register_screen(0, "loading", [](Node& r) { r.create_child("Loading"); });
  e.register_screen(1, "editor", [](Node& r) { r.create_child("Editor"); });
  e.load_screen(0);
  auto load = e.load_screen_async(1);
  std::vector<float> seen;
  while (!load->done) {
    // Noted before each frame, so the value reached by the last frame is not in the list and is
    // checked separately below.
    seen.push_back(load->progress);
    e.frame();
  }
  EXPECT_GE(seen.size(), 3u);
  // Equal neighbours pass: progress may stand still for a frame but must not go back.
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
  // The same object is found under the same path, so the node was carried over and not built
  // again.
  EXPECT_EQ(e.find("Ads"), ads.get());
}

// Keeps its node across loads from its creation hook, as the advertising controller does.
class KeepsItself : public Cloneable<KeepsItself, Recorder> {
 public:
  using Cloneable::Cloneable;
  void on_create() override {
    // The base hook writes the "create" line, so it must still be called from this override.
    Recorder::on_create();
    // Moves the node out of the screen's tree while that screen's creation pass is running; the
    // test below checks that the sibling is neither skipped nor created twice.
    engine()->keep_across_loads(node());
  }
};

TEST(Engine, NodeKeptFromItsCreationHookIsCreatedAndStartedOnce) {
  Trace trace;
  Engine e({.width = 100, .height = 100});
  e.register_screen(0, "a", [&](Node& r) {
    r.create_child("Ads").add_component<KeepsItself>(&trace, "ads.");
    r.create_child("Editor").add_component<Recorder>(&trace, "editor.");
  });
  // This Editor has no recorder, so after the load the kept node is the one left to write to the
  // trace.
  e.register_screen(1, "b", [](Node& r) { r.create_child("Editor"); });
  e.load_screen(0);
  e.frame();
  EXPECT_EQ(trace, (Trace{"ads.create", "editor.create", "ads.start", "editor.start", "ads.update",
                          "editor.update"}));
  e.load_screen(1);
  trace.clear();
  e.frame();
  // An update alone: crossing the load brings no second creation or start.
  EXPECT_EQ(trace, (Trace{"ads.update"}));
  ASSERT_NE(e.find("Ads"), nullptr);
  // Kept nodes hang under a root of their own, yet a lookup by the old path still finds them.
  EXPECT_EQ(e.find("Ads")->parent(), &e.kept_root());
}

// Removes its node at creation, as a second copy of the advertising controller does; notes
// the live changes too, since such a copy must do nothing at all.
class RemovesItself : public Cloneable<RemovesItself, Recorder> {
 public:
  using Cloneable::Cloneable;
  void on_create() override {
    Recorder::on_create();
    node().destroy();
  }
  void on_live_changed(bool live) override { note(live ? "live" : "gone"); }
};

TEST(Engine, NodeRemovedInItsCreationHookDoesNothingAndIsNotSeen) {
  // Covers both ways in: creation during the screen's own pass, and creation inside instantiate on
  // a screen that is already live.
  for (bool with_the_screen : {true, false}) {
    SCOPED_TRACE(with_the_screen ? "built with the screen" : "instantiated later");
    Trace trace;
    // This template stands outside any engine, so its hooks do not run; the lines in the trace
    // come from its clone.
    Node copy("Copy");
    copy.add_component<RemovesItself>(&trace);
    copy.create_child("Inner").add_component<Recorder>(&trace, "inner.");
    TestScreen s([&](Node& c) {
      if (with_the_screen) copy.instantiate(c);
    });
    if (!with_the_screen) copy.instantiate(s.node(""));
    EXPECT_EQ(s.node("").child_count(), 0u);
    EXPECT_EQ(s.engine.find("Canvas/Copy"), nullptr);
    EXPECT_EQ(s.engine.find_component<Recorder>(true), nullptr);
    s.engine.post_focus(false);
    s.engine.post_pause(true);
    s.frames(2);
    // One line from the whole subtree: the inner recorder is not even created, and the removed
    // component gets no live change, focus, pause, start or update.
    EXPECT_EQ(trace, (Trace{"create"}));
  }
}

TEST(Engine, NodeBeingRemovedIsLeftOutForTheRestOfTheFrame) {
  Trace trace;
  TestScreen s([&](Node& c) {
    c.create_child("A").add_component<Recorder>(&trace, "a.");
    Node& panel = c.create_child("Panel");
    panel.rect().stretch();
    panel.add_component<ImageView>().set_color({1, 0, 0, 1});
    panel.create_child("Inner").add_component<Recorder>(&trace, "inner.");
    c.create_child("B").add_component<Recorder>(&trace, "b.");
  });
  s.set_clear({0, 0, 1, 1});
  s.frames(1);
  trace.clear();
  Node& canvas = s.node("");
  // Between frames the node is merely marked for removal, but the checks up to the next frame
  // already treat it as absent: B moves from index 2 to 1, and searches and hit tests miss the
  // panel.
  s.node("Panel").destroy();
  EXPECT_EQ(canvas.child_count(), 2u);
  EXPECT_EQ(canvas.child(1)->name(), "B");
  EXPECT_EQ(s.node("B").sibling_index(), 1u);
  EXPECT_EQ(s.engine.find_component<ImageView>(true), nullptr);
  EXPECT_EQ(s.engine.input().hit_test({200, 150}), nullptr);
  s.engine.post_focus(false);
  s.frames(1);
  // No "inner." lines: the removal covers the whole subtree, for the focus change as well as the
  // update.
  EXPECT_EQ(trace, (Trace{"a.blur", "b.blur", "a.update", "b.update"}));
  EXPECT_TRUE(s.engine.drew_last_frame());
  // The removal by itself made the frame draw, and the blue clear colour now shows where the red
  // panel was.
  EXPECT_EQ(s.engine.read_pixels({200, 150, 1, 1})->pixel(0, 0), (Color32{0, 0, 255, 255}));
}

// Notes when its node comes and goes.
class LiveWatcher : public Cloneable<LiveWatcher> {
 public:
  explicit LiveWatcher(Trace* trace = nullptr, std::string tag = "")
      : trace_(trace), tag_(std::move(tag)) {}
  // Writes through the pointer unconditionally, so a watcher that goes live needs a trace; the
  // null default suits one that does not.
  void on_live_changed(bool live) override { trace_->push_back(tag_ + (live ? "live" : "gone")); }
  std::string type_name() const override { return "LiveWatcher"; }

 private:
  Trace* trace_;
  std::string tag_;
};

// Loads screen 1 from a click or a frame task, after removing what it was told to, and then
// goes on with its work.
class Loader : public Cloneable<Loader> {
 public:
  Loader(Trace* trace, bool from_task, std::vector<std::string> removes = {})
      : trace_(trace), from_task_(from_task), removes_(std::move(removes)) {}
  void on_start() override {
    if (from_task_) start_task(run());
  }
  FrameTask run() {
    co_await NextFrame{};
    load_and_carry_on();
  }
  void load_and_carry_on() {
    // The engine and trace are copied to locals, and the component is watched by a handle, because
    // a load between frames takes effect inside the call and can free this object. After
    // load_screen no member may be touched.
    Handle<Component> self = this;
    Engine* e = engine();
    Trace* trace = trace_;
    // These removals are scheduled and still pending when the load is requested, which is the
    // overlap the tests are after.
    for (const auto& path : removes_) e->find(path)->destroy();
    e->load_screen(1);
    trace->push_back(self ? "caller still here" : "caller gone");
    trace->push_back("on screen " + std::to_string(e->screen_index()));
  }
  std::string type_name() const override { return "Loader"; }

 private:
  Trace* trace_;
  bool from_task_;
  std::vector<std::string> removes_;
};

// Screen 0: a kept node and one of its own, each watched, and a loader; screen 1: an editor.
struct LoadFixture {
  explicit LoadFixture(bool from_task, std::vector<std::string> removes = {}) {
    e.register_screen(0, "a", [this, from_task, removes](Node& r) {
      r.create_child("Kept").add_component<LiveWatcher>(&trace, "kept.");
      r.create_child("Doomed").add_component<LiveWatcher>(&trace, "doomed.");
      Node& b = r.create_child("Load");
      b.rect().place({0.5f, 0.5f}, {0, 0}, {40, 40});
      // The click captures the loader by reference, which holds because button and loader sit on
      // the same node and go together.
      Loader& loader = b.add_component<Loader>(&trace, from_task, removes);
      b.add_component<Button>().bind("load", [&loader] { loader.load_and_carry_on(); });
    });
    e.register_screen(1, "b", [this](Node& r) {
      r.create_child("Editor").add_component<LiveWatcher>(&trace, "editor.");
    });
    e.load_screen(0);
    // The node has to exist before it can be kept, so this follows the load.
    e.keep_across_loads(*e.find("Kept"));
    // Runs the start hooks, so a loader told to work from a task is now waiting on NextFrame and
    // will load in the next frame. The trace is then cleared of the first "live" lines.
    e.frame();
    trace.clear();
  }
  void tap() {
    e.post_input({InputEvent::Kind::TouchDown, 0, {50, 50}});
    e.frame();
    e.post_input({InputEvent::Kind::TouchUp, 0, {50, 50}});
    // Press and release go in separate frames; the click, and with it the load, happens in this
    // second one.
    e.frame();
  }
  // Declared before the engine because members are destroyed in reverse order: watchers that write
  // while the engine is torn down still have a trace.
  Trace trace;
  Engine e{{.width = 100, .height = 100}};
};

TEST(Engine, ScreenLoadedFromInsideAFrameReplacesTheCallerOnlyAfterItsWork) {
  for (bool from_task : {false, true}) {
    SCOPED_TRACE(from_task ? "from a frame task" : "from a click");
    LoadFixture f(from_task);
    if (from_task) {
      f.e.frame();
    } else {
      f.tap();
    }
    // The caller still sees screen 0 because the load waits until its work is done. There is no
    // "doomed.gone": a node dropped with its screen gets no such line here, unlike one destroyed
    // explicitly, and the kept node notes nothing.
    EXPECT_EQ(f.trace, (Trace{"caller still here", "on screen 0", "editor.live"}));
    EXPECT_EQ(f.e.screen_index(), 1);
    EXPECT_EQ(f.e.find("Load"), nullptr);
    EXPECT_NE(f.e.find("Editor"), nullptr);
  }
}

TEST(Engine, RemovalsScheduledBeforeALoadStillTakeEffect) {
  for (bool in_frame : {true, false}) {
    SCOPED_TRACE(in_frame ? "load from a click" : "load between frames");
    // "Kept" is on the list too: an explicit removal must win over being kept across loads.
    LoadFixture f(false, {"Kept", "Doomed"});
    if (in_frame) {
      f.tap();
    } else {
      // No frame follows this call, so both the new screen and the pending removals must be
      // complete when it returns.
      f.e.find("Load")->get_component<Loader>()->load_and_carry_on();
    }
    EXPECT_EQ(f.e.find("Kept"), nullptr);
    EXPECT_EQ(f.e.screen_index(), 1);
    // Looks for single lines instead of comparing the whole trace, since the caller's own lines
    // depend on the route taken.
    auto has = [&](const std::string& line) {
      return std::find(f.trace.begin(), f.trace.end(), line) != f.trace.end();
    };
    EXPECT_TRUE(has("kept.gone"));
    EXPECT_TRUE(has("doomed.gone"));
  }
}

// Loads the next screen as soon as it is created, as a splash screen might.
class LoadsAtOnce : public Cloneable<LoadsAtOnce> {
 public:
  // Called while screen 0 is still being loaded, so the request has to wait.
  void on_create() override { engine()->load_screen(1); }
  std::string type_name() const override { return "LoadsAtOnce"; }
};

TEST(Engine, ScreenLoadedWhileAScreenIsLoadingFollowsAtTheNextFrame) {
  Engine e({.width = 100, .height = 100});
  e.register_screen(0, "splash", [](Node& r) {
    r.create_child("Splash").add_component<LoadsAtOnce>();
    r.create_child("Logo");
  });
  e.register_screen(1, "editor", [](Node& r) { r.create_child("Editor"); });
  e.load_screen(0);
  EXPECT_EQ(e.screen_index(), 0);
  // The logo comes after the splash node that asked for the load, so finding it shows that the
  // first screen was completed and not cut short.
  EXPECT_NE(e.find("Logo"), nullptr);
  e.frame();
  EXPECT_EQ(e.screen_index(), 1);
  EXPECT_NE(e.find("Editor"), nullptr);
}

// The surfaces over the app take the back key newest first; the first that takes it ends the
// question, and the app sees the key only when none does.
TEST(Engine, BackFiltersAreAskedNewestFirstAndTheAppSeesOnlyAnUntakenKey) {
  struct Case {
    bool older_takes, newer_takes;
    // The filters expected to be asked, in order. In the second row the newer declines and the
    // older takes, so both are asked and the app still does not see the key.
    Trace asked;
    bool app_sees;
  } cases[] = {
      {false, false, {"newer", "older"}, true},
      {true, false, {"newer", "older"}, false},
      {false, true, {"newer"}, false},
      {true, true, {"newer"}, false},
  };
  for (const Case& c : cases) {
    TestScreen s([](Node&) {});
    Trace asked;
    s.engine.add_back_filter([&] {
      asked.push_back("older");
      return c.older_takes;
    });
    s.engine.add_back_filter([&] {
      asked.push_back("newer");
      return c.newer_takes;
    });
    s.engine.post_input({InputEvent::Kind::Back});
    s.frames(1);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s.engine.back_key_down(), c.app_sees);
  }
}

}  // namespace
}  // namespace brenvale
