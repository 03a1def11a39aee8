// Undo, redo and reset on the editor screen as designed, driven as a finger and the keyboard
// would, with the design kept in a real data folder across a second run of the app.
#include "history/EditHistory.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "app/shell/App.hpp"
#include "history/TaglineState.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/host/WheelGesture.hpp"
#include "support/HostileFiles.hpp"
#include "support/TempDir.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {
namespace {

// Runs the real editor screen without a window and edits it through touches, key commands and
// typed text, one frame at a time. The helpers find controls by node path, and tests compare the
// design that EditHistory reads from the screen with its steps, the label and the design file. A
// second call of start is a second run of the app: the engine is new, the data folder is the same,
// so what comes back must have come from disk. Tests that change the file drop the engine first,
// write the file and then start again.
struct EditHistoryTest : ::testing::Test {
  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the folder must outlast the app that uses it.
  TempDir dir;
  std::unique_ptr<Engine> engine;

  void SetUp() override { start(); }
  // A run of the app over the test's data folder; the last one goes first. keeps_file: the
  // history's own switch, as the run sets it before the screen starts.
  void start(bool keeps_file = true) {
    // The old engine has to be gone before the new one is built. The assignment below would by
    // itself construct the new engine first, and two runs would briefly share one data folder.
    engine.reset();
    engine = std::make_unique<Engine>(
        EngineOptions{.width = 540, .height = 960, .data_dir = (dir / "data").string()});
    std::filesystem::create_directories(dir / "data");
    GestureHost::install(*engine);
    App::install_screens(*engine, BRENVALE_SOURCE_DIR "/assets");
    // The switch sits between two steps that can't be moved: the node exists only once the screens
    // are installed, and the frames that follow start the screen.
    history().keeps_file = keeps_file;
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame();
  }
  Node& node(const std::string& path) {
    Node* n = engine->find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  Vec2 centre(const std::string& path) { return node(path).rect().screen_rect().center(); }
  // Runs one frame beyond the script's own, so that a test reads the design after the release has
  // been dealt with.
  void play(const GestureScript::Frames& f) {
    GestureScript::play(*engine, f);
    frames(1);
  }
  void tap(const std::string& path) {
    // The centre is looked up at the moment of the tap, so a control that has moved is still hit.
    // Down and up go in separate frames at the same point, which makes it a tap and not a drag.
    Vec2 c = centre(path);
    play({{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
  }
  void key(const char* command) {
    engine->post_input({InputEvent::Kind::Command, 0, {}, command});
    frames(1);
  }
  void type_text(const std::string& text) {
    tap("Editor/TextPanel/Entry");
    // Thirty backspaces are enough to empty the entry, since thirty characters are the most that
    // typed may hold. The text is not a step until Apply is tapped.
    for (int i = 0; i < 30; ++i) GestureScript::play(*engine, {{{InputEvent::Kind::Backspace}}});
    GestureScript::play(*engine, {{{InputEvent::Kind::Text, 0, {}, text}}});
    tap("Editor/TextPanel/Apply");
  }
  void to_styling() {
    tap("Editor/TopBar/Next");
    // The frames give the styling screen time to come in, so that the next lookup of a control
    // finds it in its place.
    frames(32);
  }
  void toggle(const char* header) {
    tap(std::string("Editor/Styling/") + header);
    // Opening or closing takes some frames too; tapping a control inside before that could miss
    // it.
    frames(15);
  }
  // A finger along a slider from its left end to t of its length, over many frames.
  void drag_slider(const std::string& path, float t) {
    Node& n = node(path);
    Rect r = n.rect().rect();
    // Maps a fraction of the slider's length to a world point through the node's own matrix, so
    // the drag follows the slider wherever it lies and however it is scaled.
    auto at = [&](float f) {
      return n.rect().world_matrix().multiply_point({r.x + r.width * f, r.center().y, 0}).xy();
    };
    // Starts at 2% of the length, just inside the end, so the first touch surely lands on the
    // slider.
    play(GestureScript::drag(at(0.02f), at(t), 20));
  }
  Vec2 text_centre() { return centre("Editor/Box/TextHolder"); }
  // Looked up afresh on each call because start replaces the engine and its nodes. A reference
  // kept across a restart would point to a destroyed component.
  EditHistory& history() { return *node("Editor/History").get_component<EditHistory>(); }
  RichTextLabel& label() {
    return *node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>();
  }
  std::filesystem::path file() { return dir / "data" / "design.json"; }

  using Edit = std::pair<const char*, std::function<void()>>;  // its name, and the edit
  // Makes each edit, a frame after it, expecting each to change the design in one step; the
  // design before them and after each.
  std::vector<DesignState> one_step_each(std::span<const Edit> edits) {
    // states[0] is the design before any edit and states[i] the one after edit i, so the edit with
    // index i - 1 leads from states[i - 1] to states[i]. The tests use this numbering to undo and
    // redo.
    std::vector<DesignState> states{history().read()};
    for (const auto& [name, edit] : edits) {
      edit();
      frames(1);
      states.push_back(history().read());
      EXPECT_FALSE(states.back().same_design(states[states.size() - 2]))
          << name << " changed nothing";
      // The count is compared with the number of edits made, for example 1 when two states are
      // held, so the history must have no undo steps when this is called.
      EXPECT_EQ(history().history().undo_count(), states.size() - 1) << name << " is not one step";
    }
    return states;
  }
};

// The window's wheel pinches in notches; a quick run of them is one edit.
TEST_F(EditHistoryTest, ARunOfWheelNotchesIsOneStep) {
  tap("Editor/Gestures/On");
  // Taken after the tap, so only the wheel's own step is counted.
  const std::size_t steps = history().history().undo_count();
  const float before = node("Editor/Box/TextHolder").rect().local_scale().x;
  WheelGesture wheel;
  for (int frame = 0; frame < 60; ++frame) {
    // Notches fall on frames 0, 3, 6, 9 and 12, five in all. The remaining frames have none, which
    // lets the wheel's pinch end and become a step.
    if (frame % 3 == 0 && frame < 15) wheel.notch(text_centre(), 1, false);
    for (const InputEvent& e : wheel.frame()) engine->post_input(e);
    frames(1);
  }
  EXPECT_EQ(history().history().undo_count(), steps + 1);
  // Five notches of 1.1 multiply to 1.1^5 = 1.61051. The scale is compared as a ratio, so the size
  // the text starts with doesn't matter.
  EXPECT_NEAR(node("Editor/Box/TextHolder").rect().local_scale().x / before, std::pow(1.1f, 5.0f),
              0.02);
  history().undo();
  frames(1);
  EXPECT_NEAR(node("Editor/Box/TextHolder").rect().local_scale().x, before, 1e-4);
}

TEST_F(EditHistoryTest, EveryKindOfEditIsOneStepThatUndoesAndRedoes) {
  // The order matters, since each edit leaves the screen ready for the next: the bend edit opens
  // the warp drop-down, the width edit uses it, and the mode edit closes it and turns the gestures
  // on for the drag, pinch and twist. Opening a drop-down or changing screens must add no step, or
  // the count of one step per edit would fail.
  const Edit edits[] = {
      {"text", [&] { type_text("dragon"); }},
      {"preset",
       [&] {
         to_styling();
         toggle("LayoutHeader");
         tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze");
         toggle("LayoutHeader");
       }},
      {"font", [&] { tap("Editor/Styling/Fonts/Scroll/Content/Font3"); }},
      {"colour",
       [&] {
         toggle("ColourHeader");
         tap("Editor/Styling/ColourDrop/Colours/Swatch10");
         toggle("ColourHeader");
       }},
      {"bend slider",
       [&] {
         toggle("WarpHeader");
         drag_slider("Editor/Styling/WarpDrop/Warp/Bend/Slider", 0.9f);
       }},
      {"width slider", [&] { drag_slider("Editor/Styling/WarpDrop/Warp/Width/Slider", 0.8f); }},
      {"warp mode",
       [&] {
         // The drop-down is closed only after the mode has been tapped, and the gestures are
         // switched on last so that the touches below reach the text.
         tap("Editor/Styling/WarpDrop/Warp/Mode");
         toggle("WarpHeader");
         tap("Editor/Gestures/On");
       }},
      {"drag",
       [&] {
         // text_centre is evaluated when the edit runs, so the gesture starts from where the
         // earlier edits have left the text.
         play(GestureScript::drag(text_centre(), text_centre() + Vec2{40, 30}, 30));
       }},
      {"pinch", [&] { play(GestureScript::pinch(text_centre(), 0.7f, 30)); }},
      {"twist", [&] { play(GestureScript::twist(text_centre(), 25, 30)); }},
  };
  const std::vector<DesignState> states = one_step_each(edits);
  // Walks back to the first design: with i at the last state, one undo must give the state before
  // it, and so on down to states[0].
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    key("undo");
    EXPECT_TRUE(history().read().same_design(states[i - 1])) << "undo of " << edits[i - 1].first;
  }
  EXPECT_FALSE(history().can_undo());
  for (std::size_t i = 1; i < states.size(); ++i) {
    // Undo went through the key command and redo goes through the button, so both ways in are
    // covered.
    tap("Editor/History/Redo");
    EXPECT_TRUE(history().read().same_design(states[i])) << "redo of " << edits[i - 1].first;
  }
  EXPECT_EQ(label().text(), "DRAGON");
}

TEST_F(EditHistoryTest, AnEditAfterAnUndoDropsTheRedo) {
  type_text("one");
  type_text("two");
  // Goes back from "two" to "one", which leaves "two" as the step to redo. The next edit must drop
  // it.
  tap("Editor/History/Undo");
  EXPECT_EQ(label().text(), "ONE");
  EXPECT_TRUE(history().can_redo());
  type_text("three");
  EXPECT_FALSE(history().can_redo());
  // With nothing to redo the command must leave the text alone. The undo after it gives "ONE", so
  // "three" took the place of "two" in the steps.
  key("redo");
  EXPECT_EQ(label().text(), "THREE");
  key("undo");
  EXPECT_EQ(label().text(), "ONE");
}

TEST_F(EditHistoryTest, NothingIsAStepWhileTheFingerIsStillDown) {
  tap("Editor/Gestures/On");
  const std::size_t before = history().history().undo_count();
  GestureScript::Frames drag = GestureScript::drag(text_centre(), text_centre() + Vec2{50, 0}, 30);
  // Everything but the last frame of the drag, which is the one that lifts the finger.
  GestureScript::Frames held(drag.begin(), drag.end() - 1);
  GestureScript::play(*engine, held);
  frames(3);
  // The text has moved by now, yet no step may be recorded: a drag is one step from touch to
  // release, not one for each frame.
  EXPECT_EQ(history().history().undo_count(), before);
  key("undo");  // refused while a finger is down: nothing to undo yet either way
  // Sends the frame held back above. The release is what turns the whole drag into one step.
  GestureScript::play(*engine, {drag.back()});
  frames(1);
  EXPECT_EQ(history().history().undo_count(), before + 1);
}

TEST_F(EditHistoryTest, ResetBringsTheFirstDesignBackAsAStepOfItsOwn) {
  // Read before any edit, as the design that the reset must reproduce.
  const DesignState first = history().read();
  type_text("reset me");
  to_styling();
  tap("Editor/Styling/Fonts/Scroll/Content/Font4");
  const DesignState edited = history().read();
  tap("Editor/History/Reset");
  EXPECT_TRUE(history().read().same_design(first));
  EXPECT_EQ(label().text(), "LEGEND");
  // The reset is a step like any other, so one undo brings back both the text and the font that it
  // took away.
  tap("Editor/History/Undo");
  EXPECT_TRUE(history().read().same_design(edited));
}

TEST_F(EditHistoryTest, TheDesignAndItsStepsComeBackInTheNextRun) {
  type_text("phoenix");
  to_styling();
  tap("Editor/Styling/Fonts/Scroll/Content/Font5");
  const DesignState edited = history().read();
  // Copied as a string, since the font object belongs to the run that start is about to end.
  const std::string font = label().font()->path();
  start();
  EXPECT_TRUE(history().read().same_design(edited));
  EXPECT_EQ(label().text(), "PHOENIX");
  EXPECT_EQ(label().font()->path(), font);
  // The two steps are the text and the font. Moving to the styling screen is not an edit and adds
  // none.
  EXPECT_EQ(history().history().undo_count(), 2u);
  // The first undo takes back the font and the second the text, so the steps from the file are in
  // the order they were made.
  key("undo");
  EXPECT_NE(label().font()->path(), font);
  key("undo");
  EXPECT_EQ(label().text(), "LEGEND");
  // Undoing is kept too: the next run can redo it.
  start();
  EXPECT_EQ(label().text(), "LEGEND");
  key("redo");
  EXPECT_EQ(label().text(), "PHOENIX");
}

// As `brenvale make` runs it: its steps are its own, and the stored design is left alone.
TEST_F(EditHistoryTest, WithoutItsFileTheHistoryNeitherStartsFromTheStoredDesignNorWritesIt) {
  type_text("phoenix");
  // The bytes are kept to compare with later; the assert makes sure that there is a stored design
  // to leave alone.
  const std::string stored = TempDir::read_text(file());
  ASSERT_NE(stored.find("PHOENIX"), std::string::npos);
  start(false);
  EXPECT_EQ(label().text(), "LEGEND");
  type_text("wolves");
  // One step means that the stored "phoenix" step was not loaded and the new text is the only
  // edit.
  EXPECT_EQ(history().history().undo_count(), 1u);
  // Compares the whole file, so even rewriting the same design in another form would show.
  EXPECT_EQ(TempDir::read_text(file()), stored);
}

TEST_F(EditHistoryTest, ADamagedDesignFileIsSetAsideAndTheAppStartsAfresh) {
  type_text("kept");
  const std::string good = TempDir::read_text(file());
  nlohmann::json wrong_type = nlohmann::json::parse(good);
  wrong_type["present"]["text"] = 12;
  // These fail at different stages: JSON cut off in the middle, no bytes at all, good JSON with a
  // number where the text belongs, and a version the reader doesn't know. All of them must end in
  // the same way.
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "{\"version\": 1, \"past\": ["},
      {"empty", ""},
      {"a field of the wrong type", wrong_type.dump()},
      {"another version", "{\"version\": 7}"},
  };
  for (const auto& [name, bytes] : cases) {
    // The old run has to end before its file is replaced, so that it can't write over the bytes of
    // this case.
    engine.reset();
    std::filesystem::remove(file());
    TempDir::write_text(file(), bytes);
    start();
    EXPECT_EQ(label().text(), "LEGEND") << name;
    EXPECT_FALSE(history().can_undo()) << name;
    // The set-aside file must hold the very bytes that were found. As every case uses the same
    // name, a later one has to replace what an earlier one left there.
    EXPECT_EQ(TempDir::read_text(dir / "data" / "design.json.damaged"), bytes) << name;
    bool told = false;
    for (const auto& line : engine->log().lines())
      told = told || line.text.find("design.json is damaged") != std::string::npos;
    EXPECT_TRUE(told) << name;
    // The next edit writes a whole file again.
    type_text("again");
    // Setting the file aside must not stop later saves: the text typed after it has to come back
    // in yet another run.
    start();
    EXPECT_EQ(label().text(), "AGAIN") << name;
  }
}

// A design.json anyone may have written: what no control gives is put right as it is read.
TEST_F(EditHistoryTest, AHostileDesignFileIsPutWithinTheControlsRangesAsItIsRead) {
  const DesignState first = history().read();
  type_text("kept");
  const nlohmann::json good = nlohmann::json::parse(TempDir::read_text(file()));
  const HostileFiles hostile(dir.path(), ".ttf", 1ull << 30);
  std::string huge;
  // 1.9 million ASCII letters, one byte each, so the size checks below can use 90 bytes for the
  // limit of 90 characters.
  for (int i = 0; i < 1900000; ++i) huge += static_cast<char>('A' + i % 26);
  // field is the name the log line must give, and change spoils that field in a copy of a good
  // file.
  const struct {
    const char* field;
    std::function<void(nlohmann::json&)> change;
  } cases[] = {
      {"font", [&](auto& j) { j["present"]["font"] = hostile.fifo.string(); }},
      {"font", [&](auto& j) { j["present"]["font"] = hostile.zero.string(); }},
      {"text", [&](auto& j) { j["present"]["text"] = huge; }},
      {"position",
       [](auto& j) {
         // Finite as a JSON number but infinite once stored as a float, so this passes the reading
         // and must be caught by the limits.
         j["present"]["position"] = {1e308, 1e308};
       }},
      {"position",
       [](auto& j) {
         // An ordinary finite number can be out of reach too: this one would put the text far off
         // the screen.
         j["present"]["position"] = {0, 4000};
       }},
      {"bend", [](auto& j) { j["present"]["bend"] = -1e308; }},
      {"wanted_scale",
       [](auto& j) {
         j["present"]["wanted_scale"] = {50, 50, 50};
       }},
      {"rotation",
       [](auto& j) {
         j["present"]["rotation"] = {0, 0, 0, 0};
       }},
      {"preset", [](auto& j) { j["present"]["preset"] = "Nope"; }},
      {"effects",
       [](auto& j) {
         j["present"]["effects"]["glow"] = {
             {"on", true}, {"colour", {1, 1, 1, 1}}, {"size", 1e30}, {"strength", 1}};
       }},
      {"effects",
       [](auto& j) {
         // The colour's alpha of 7 lies outside the range of a channel, which runs from 0 to 1.
         j["present"]["effects"]["shadow"] = {{"on", true},
                                              {"colour", {0, 0, 0, 7}},
                                              {"angle", 0},
                                              {"distance", 0.1},
                                              {"softness", 0}};
       }},
      {"tagline.spacing", [](auto& j) { j["present"]["tagline"]["spacing"] = 99; }},
      {"tagline.font", [&](auto& j) { j["present"]["tagline"]["font"] = hostile.fifo.string(); }},
      {"tagline.text", [&](auto& j) { j["present"]["tagline"]["text"] = huge; }},
      {"tagline.colour",
       [](auto& j) {
         j["present"]["tagline"]["colour"] = {2, 0, 0, 1};
       }},
      {"tagline.position",
       [](auto& j) {
         // The tag line has a position of its own, and an infinite one is put right apart from the
         // position of the main text.
         j["present"]["tagline"]["position"] = {0, -1e308};
       }},
  };
  for (const auto& c : cases) {
    engine.reset();
    nlohmann::json j = good;
    c.change(j);
    TempDir::write_text(file(), j.dump());
    start();
    const std::string named = std::string("design: in present: \"") + c.field + "\"";
    int told = 0;
    // Each comparison adds 0 or 1, so this counts the matching lines; exactly one means that the
    // fault is told and not repeated.
    for (const auto& line : engine->log().lines()) told += line.text.starts_with(named);
    EXPECT_EQ(told, 1) << c.field;
    // A value out of range is repaired in place. Only a file that can't be read as a history is
    // set aside, so no .damaged file may appear.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "design.json.damaged")) << c.field;
    // Every case goes through all the checks below. The stored design differs from the first one
    // only in its text, so each other field must equal the first design's, whether it was repaired
    // or left alone.
    const DesignState now = history().read();
    EXPECT_LE(now.text.size(), 90u) << c.field;
    EXPECT_EQ(now.font, first.font) << c.field;
    EXPECT_EQ(now.preset, first.preset) << c.field;
    EXPECT_TRUE(std::abs(now.position.x) < 200 && std::abs(now.position.y) < 200) << c.field;
    EXPECT_EQ(now.bend, first.bend) << c.field;
    EXPECT_EQ(now.wanted_scale, first.wanted_scale) << c.field;
    EXPECT_TRUE(now.effects == first.effects) << c.field;
    EXPECT_LE(now.tagline.text.size(), 90u) << c.field;
    EXPECT_TRUE(now.tagline.font.empty()) << c.field;
    EXPECT_EQ(now.tagline.spacing, first.tagline.spacing) << c.field;
    EXPECT_EQ(now.tagline.colour, first.tagline.colour) << c.field;
    EXPECT_EQ(now.tagline.position, first.tagline.position) << c.field;
    // An infinite or NaN number would be written as null, which the reader would refuse in the
    // next run.
    EXPECT_EQ(nlohmann::json(history().history().to_json()).dump().find("null"), std::string::npos)
        << c.field;
    // The undo steps kept their place: the typed text is one of them.
    key("undo");
    EXPECT_EQ(label().text(), "LEGEND") << c.field;
  }
}

// Each effect's switch, colour and slider on the EFFECTS drop-down is one step of its own,
// undone and redone, kept in the design file for the next run.
TEST_F(EditHistoryTest, EveryEffectEditIsOneStepThatUndoesRedoesAndComesBackInTheNextRun) {
  const std::string fx = "Editor/Styling/EffectsDrop/Effects/";
  to_styling();
  toggle("EffectsHeader");
  // The shadow is edited without choosing its tab, so its page must be the one shown first. The
  // swatches lie outside the effects' own pages, and Swatch10 colours the glow because the glow's
  // tab is open. Choosing a tab adds no step.
  const Edit edits[] = {
      {"shadow on", [&] { tap(fx + "Shadow/On"); }},
      {"shadow distance", [&] { drag_slider(fx + "Shadow/Distance/Slider", 0.7f); }},
      {"glow on",
       [&] {
         tap(fx + "Tabs/Glow");
         tap(fx + "Glow/On");
       }},
      {"glow colour", [&] { tap(fx + "Colours/Swatch10"); }},
      {"outline2 on",
       [&] {
         tap(fx + "Tabs/Outline2");
         tap(fx + "Outline2/On");
       }},
      {"outline2 width", [&] { drag_slider(fx + "Outline2/Width/Slider", 0.9f); }},
      {"extrusion on",
       [&] {
         tap(fx + "Tabs/Extrusion");
         tap(fx + "Extrusion/On");
       }},
      {"extrusion depth", [&] { drag_slider(fx + "Extrusion/Depth/Slider", 0.5f); }},
      {"shadow off",
       [&] {
         tap(fx + "Tabs/Shadow");
         tap(fx + "Shadow/On");
       }},
  };
  const std::vector<DesignState> states = one_step_each(edits);
  EXPECT_FALSE(states[0].effects.any());
  // A copy by value, so it can still be compared after the engine of this run is gone.
  const TextEffects last = label().effects();
  EXPECT_TRUE(last.glow.on && last.outline2.on && last.extrusion.on && !last.shadow.on);
  EXPECT_EQ(last.glow.colour, (Color{0.20f, 0.90f, 1.0f, 1}));
  // Compares the effects on the label, so an undo has to reach what is drawn and not just the
  // history's own state.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    key("undo");
    EXPECT_TRUE(label().effects() == states[i - 1].effects) << "undo of " << edits[i - 1].first;
  }
  // Redoes every step, since the checks on the controls and on the next run need the last design
  // as the present.
  for (std::size_t i = 1; i < states.size(); ++i) key("redo");
  frames(1);
  // The drop-down's controls follow what undo and redo put back.
  EXPECT_FLOAT_EQ(node(fx + "Extrusion/Depth/Slider").get_component<Slider>()->value(),
                  last.extrusion.depth);
  start();
  EXPECT_TRUE(label().effects() == last);
  // The restored history must still hold the steps: one undo brings back the design with the
  // shadow on.
  key("undo");
  EXPECT_TRUE(label().effects() == states[states.size() - 2].effects);
}

// A design file written before the effects (no "effects" anywhere) reads as it did: the same
// design, every effect off.
TEST_F(EditHistoryTest, ADesignFileWithoutEffectsLoadsAsBeforeWithEveryEffectOff) {
  type_text("phoenix");
  to_styling();
  tap("Editor/Styling/Fonts/Scroll/Content/Font5");
  const DesignState edited = history().read();
  nlohmann::json j = nlohmann::json::parse(TempDir::read_text(file()));
  int removed = 0;
  // A std::function, because the lambda has to call itself to reach the designs at any depth of
  // the JSON.
  std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& v) {
    if (v.is_object()) {
      // erase returns how many keys it removed, 0 or 1, so removed counts the objects that had
      // effects.
      removed += static_cast<int>(v.erase("effects"));
      for (auto& [key, value] : v.items()) strip(value);
    } else if (v.is_array()) {
      for (auto& value : v) strip(value);
    }
  };
  strip(j);
  // Two edits leave two undo steps and the present, so at least three designs must have lost their
  // effects. Without this check the test could pass on a file that was not changed at all.
  ASSERT_GE(removed, 3);
  engine.reset();
  TempDir::write_text(file(), j.dump());
  start();
  EXPECT_TRUE(history().read().same_design(edited));
  EXPECT_FALSE(label().effects().any());
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "design.json.damaged"));
  key("undo");
  // The undo step had its effects removed as well and must still load, so undoing the font change
  // has to give another font.
  EXPECT_NE(label().font()->path(), edited.font);
}

// The tag line's text, font, colour and spacing: each a step, and kept for the next run.
TEST_F(EditHistoryTest, TheTaglineIsInTheStepsAndComesBackInTheNextRun) {
  const std::string row = "Editor/Styling/LayoutDrop/Tagline/";
  to_styling();
  toggle("LayoutHeader");
  tap(row + "Entry");
  // No backspaces are needed here, since the tag line's entry starts out empty.
  GestureScript::play(*engine, {{{InputEvent::Kind::Text, 0, {}, "clan"}}});
  tap(row + "Set");
  tap(row + "Font");
  tap(row + "Colour");
  drag_slider(row + "Spacing/Slider", 0.6f);
  const TaglineState edited = history().read().tagline;
  EXPECT_EQ(edited.text, "CLAN");
  EXPECT_FALSE(edited.font.empty());
  EXPECT_NE(edited.colour, TaglineState{}.colour);
  EXPECT_GT(edited.spacing, 0.2f);
  // Set, Font, Colour and the spacing drag are one step each. Typing in the entry before Set is
  // none.
  EXPECT_EQ(history().history().undo_count(), 4u);
  start();
  EXPECT_TRUE(history().read().tagline.same_design(edited));
  // Taken after start, so it belongs to the current run, and it stays valid below because only
  // undo and redo follow.
  RichTextLabel& tag = *node("Editor/Box/TextHolder/Tagline").get_component<RichTextLabel>();
  EXPECT_EQ(tag.text(), "CLAN");
  EXPECT_EQ(tag.font()->path(), edited.font);
  // Back through the steps: spacing, colour, font, then no tag line at all.
  for (int i = 0; i < 4; ++i) key("undo");
  // A default TaglineState is the design without a tag line, so four undos must lead exactly
  // there.
  EXPECT_TRUE(history().read().tagline.same_design(TaglineState{}));
  EXPECT_EQ(tag.text(), "");
  for (int i = 0; i < 4; ++i) key("redo");
  EXPECT_TRUE(history().read().tagline.same_design(edited));
  // The controls show the tag line put back.
  EXPECT_NEAR(node(row + "Spacing/Slider").get_component<Slider>()->value(), edited.spacing, 1e-6);
}

// A design file written before there were tag lines loads with none, drawn as it was.
TEST_F(EditHistoryTest, ADesignFileWithoutTaglinesLoadsWithNone) {
  type_text("kept");
  nlohmann::json j = nlohmann::json::parse(TempDir::read_text(file()));
  j["present"].erase("tagline");
  // Takes the tag line out of the undo steps as well, so that no state in the file mentions one.
  for (auto& step : j["past"]) step.erase("tagline");
  engine.reset();
  TempDir::write_text(file(), j.dump());
  start();
  EXPECT_EQ(label().text(), "KEPT");
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "design.json.damaged"));
  EXPECT_TRUE(history().read().tagline.same_design(TaglineState{}));
  const auto& tag = *node("Editor/Box/TextHolder/Tagline").get_component<RichTextLabel>();
  // Every mesh must be without vertices: no tag line means that nothing is drawn, not just that
  // the text is empty.
  for (const TextMesh& mesh : tag.text_info().meshes) EXPECT_TRUE(mesh.vertices.empty());
  key("undo");
  EXPECT_EQ(label().text(), "LEGEND");
}

TEST_F(EditHistoryTest, AnUndoStepOutsideTheRangesIsPutRightToo) {
  const DesignState first = history().read();
  type_text("kept");
  nlohmann::json j = nlohmann::json::parse(TempDir::read_text(file()));
  // past[0] is the only undo step, so the damage lies where it would show only after an undo.
  j["past"][0]["bend"] = 1e308;
  j["past"][0]["position"] = {-1e308, 0};
  engine.reset();
  TempDir::write_text(file(), j.dump());
  start();
  // The present was good and must come through unchanged while the step behind it is repaired.
  EXPECT_EQ(label().text(), "KEPT");
  key("undo");
  EXPECT_EQ(label().text(), "LEGEND");
  EXPECT_EQ(history().read().bend, first.bend);
  EXPECT_EQ(history().read().position, first.position);
  int told = 0;
  for (const auto& line : engine->log().lines())
    told += line.text.starts_with("design: in undo step 1: ");
  // One line for the bend and one for the position: each field put right is told on its own.
  EXPECT_EQ(told, 2);
}

TEST_F(EditHistoryTest, AFolderInPlaceOfTheFileIsSetAsideToo) {
  engine.reset();
  // The inner folder keeps design.json from being empty, and a folder with something in it can't
  // be removed by a plain remove. No edit comes before this, as a design.json that was already a
  // file would make create_directories fail.
  std::filesystem::create_directories(file() / "inside");
  start();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "design.json.damaged"));
  type_text("fresh");
  // With the folder out of the way, an ordinary file can be written under the name again.
  EXPECT_TRUE(std::filesystem::is_regular_file(file()));
}

// Choosing a shape by its name, and a drag of the spacing slider, are each one step; they undo,
// redo and come back in the next run.
TEST_F(EditHistoryTest, TheShapeAndTheSpacingAreStepsThatUndoRedoAndComeBack) {
  to_styling();
  toggle("WarpHeader");
  const std::string warp = "Editor/Styling/WarpDrop/Warp/";
  // The states after these edits are circle, circle spaced, wave spaced and squeeze, at indexes 1
  // to 4; the checks below rely on that order.
  const Edit edits[] = {
      {"circle", [&] { tap(warp + "Circle"); }},
      {"spacing", [&] { drag_slider(warp + "Spacing/Slider", 0.6f); }},
      {"wave", [&] { tap(warp + "Wave"); }},
      {"squeeze", [&] { tap(warp + "DeformLabel"); }},
  };
  const std::vector<DesignState> states = one_step_each(edits);
  EXPECT_EQ(states[1].shape.warp, WarpShape::Circle);
  EXPECT_GT(states[2].shape.spacing, 0.3f);
  EXPECT_EQ(states[3].shape.warp, WarpShape::Wave);
  // Choosing another shape changes the warp only; the spacing set before it stays.
  EXPECT_EQ(states[3].shape.spacing, states[2].shape.spacing);
  EXPECT_EQ(states[4].shape.warp, WarpShape::Squeeze);
  key("undo");
  ASSERT_TRUE(history().read().same_design(states[3]));
  EXPECT_EQ(WarpTextExample::instance->shape(), WarpShape::Wave);
  EXPECT_EQ(label().letter_spacing(), states[3].shape.spacing);
  // Copied now, to compare with what the next run draws from the file.
  const std::vector<Vec3> wave = label().text_info().meshes[0].vertices;
  // Two undos go from the spaced wave past the spaced circle to the plain one, where the letter
  // spacing is back at 0.
  key("undo");
  key("undo");
  EXPECT_TRUE(history().read().same_design(states[1]));
  EXPECT_EQ(label().letter_spacing(), 0);
  EXPECT_EQ(WarpTextExample::instance->shape(), WarpShape::Circle);
  // Returns to the wave and leaves the squeeze still to redo, which is how the next run must find
  // the history.
  key("redo");
  key("redo");
  EXPECT_TRUE(history().read().same_design(states[3]));
  // The next run starts from the wave, spaced, and its steps.
  start();
  EXPECT_TRUE(history().read().same_design(states[3]));
  EXPECT_EQ(WarpTextExample::instance->shape(), WarpShape::Wave);
  EXPECT_EQ(label().text_info().meshes[0].vertices, wave) << "drawn as it was";
  // The step ahead of the present was stored as well, so a redo in the new run still reaches the
  // squeeze.
  key("redo");
  EXPECT_EQ(WarpTextExample::instance->shape(), WarpShape::Squeeze);
}

// A design.json written before the shape was kept (no "shape" in any state) loads as it drew:
// the same design, bent to the same vertices, no line about a damaged file.
TEST_F(EditHistoryTest, AnOldDesignFileLoadsUnchanged) {
  type_text("old wolves");
  to_styling();
  toggle("WarpHeader");
  drag_slider("Editor/Styling/WarpDrop/Warp/Bend/Slider", 0.2f);
  tap("Editor/Styling/WarpDrop/Warp/Mode");  // the squeeze
  frames(1);
  const DesignState drawn = history().read();
  // The test depends on this: without its shape the file has only wrap to go by, which gives a
  // squeeze with spacing 0. Any other shape or spacing here would be lost and the comparison below
  // would fail.
  ASSERT_EQ(drawn.shape, (TextShape{WarpShape::Squeeze, 0}));
  // Keeps the bent vertices, since an equal design is not enough: the old file must also draw the
  // same.
  const std::vector<Vec3> vertices = label().text_info().meshes[0].vertices;
  nlohmann::json j = nlohmann::json::parse(TempDir::read_text(file()));
  j["present"].erase("shape");
  for (auto& step : j["past"]) step.erase("shape");
  engine.reset();
  TempDir::write_text(file(), j.dump());
  start();
  EXPECT_TRUE(history().read().same_design(drawn));
  EXPECT_EQ(label().text_info().meshes[0].vertices, vertices);
  // The steps are the text, the bend and the change of mode.
  EXPECT_EQ(history().history().undo_count(), 3u);
  // Filling in a missing shape is not a repair, so the limits must have nothing to report for any
  // step.
  for (const auto& line : engine->log().lines())
    EXPECT_EQ(line.text.find("design: in "), std::string::npos) << line.text;
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "design.json.damaged"));
  key("undo");  // the arc, bent
  EXPECT_EQ(WarpTextExample::instance->shape(), WarpShape::Arc);
}

}  // namespace
}  // namespace brenvale
