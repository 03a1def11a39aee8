// The driver's refusals: each step beyond a limit, or one no finger could perform, stops the
// run with a message naming the step, before it runs a frame of its own.
#include "platform/host/HeadlessDriver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "support/ServedSite.hpp"
#include "support/TempDir.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

// A screen of 400 x 300 with a node a finger can reach and several it cannot.
class DriverRefusals : public ::testing::Test {
 protected:
  struct Run {
    // Stays -1 when the script is refused while parsing, because no driver runs then. A refused
    // step gives 2 and a completed script 0.
    int code = -1;
    std::string error;
    std::uint64_t frames = 0;  // frames the script ran
  };

  // Each unreachable node fails for one reason of its own: Hidden is inactive itself, Child is
  // active under an inactive parent, Flat has no width and Squashed has no height once scaled.
  // Shown is the one that a tap can reach.
  static void build(Node& canvas) {
    canvas.create_child("Shown");
    canvas.create_child("Hidden").set_active(false);
    Node& parent = canvas.create_child("Parent");
    parent.create_child("Child");
    parent.set_active(false);
    canvas.create_child("Flat").rect().set_size_delta({0, 50});
    canvas.create_child("Squashed").rect().set_local_scale({1, 0, 1});
  }

  // Parses and runs a script on the fixture's screen. Several runs may share that screen within a
  // test, so the frames are counted as a difference of the engine's clock and not read as a total.
  Run run(const std::string& text) {
    Run r;
    Result<nlohmann::json> script = HeadlessDriver::parse(text);
    // A parse error is handed back as it is, without the "brenvale drive: " prefix that the
    // driver's own messages carry, so the two kinds of refusal can be told apart.
    if (!script) {
      r.error = script.error();
      return r;
    }
    const std::uint64_t before = screen_.engine.clock().frame();
    std::ostringstream out, err;
    HeadlessDriver driver(*script, out, err);
    r.code = driver.run(screen_.engine);
    r.error = err.str();
    r.frames = screen_.engine.clock().frame() - before;
    return r;
  }

  TestScreen screen_{build};
  TempDir dir_;
};

TEST_F(DriverRefusals, EachStepBeyondALimitIsRefusedNamingTheStep) {
  // The screenshot case appends an escaped NUL and ".txt" to this path. If the name were cut at
  // the NUL, as a C string is, the picture would land in exactly this file.
  const std::string nul_shot = dir_.file("shot.png");
  struct Case {
    std::string step;
    std::string message;
  } cases[] = {
      {R"({"frames": 4294967297})",
       "step 2 (frames): \"frames\" must be a whole number from 0 to 36000"},
      {R"({"frames": 36001})",
       "step 2 (frames): \"frames\" must be a whole number from 0 to 36000"},
      {R"({"frames": -1})", "step 2 (frames): \"frames\" must be a whole number from 0 to 36000"},
      {R"({"frames": 1.5})", "step 2 (frames): \"frames\" must be a whole number from 0 to 36000"},
      {R"({"seconds": -1})", "step 2 (seconds): \"seconds\" must be a number from 0 to 600"},
      {R"({"seconds": 1e300})", "step 2 (seconds): \"seconds\" must be a number from 0 to 600"},
      {R"({"seconds": "1"})", "step 2 (seconds): \"seconds\" must be a number from 0 to 600"},
      {R"({"twist": {"at": [200, 150], "degrees": 1e308}})",
       "step 2 (twist): \"degrees\" must be a number from -3600 to 3600"},
      {R"({"twist": {"at": [200, 150], "degrees": -3601}})",
       "step 2 (twist): \"degrees\" must be a number from -3600 to 3600"},
      {R"({"twist": 90})", "step 2 (twist): \"twist\" must be an object of the gesture's fields"},
      {R"({"drag": {"from": [0, 0], "to": [10, 10], "seconds": 3e6}})",
       "step 2 (drag): \"seconds\" must be a number from 0 to 600"},
      {R"({"drag": {"from": [0, 0], "to": [10, 10], "seconds": -1}})",
       "step 2 (drag): \"seconds\" must be a number from 0 to 600"},
      {R"({"drag": {"from": [1e300, 0], "to": [10, 10]}})",
       "step 2 (drag): \"from\" x must be a number from -1e+06 to 1e+06"},
      {R"({"pinch": {"at": [200, 150], "scale": 1e9}})",
       "step 2 (pinch): \"scale\" must be a number from 0.01 to 100"},
      {R"({"pinch": {"at": [200, 150], "scale": 0}})",
       "step 2 (pinch): \"scale\" must be a number from 0.01 to 100"},
      {R"({"pinch": {"at": [200, 150], "scale": 2, "seconds": 601}})",
       "step 2 (pinch): \"seconds\" must be a number from 0 to 600"},
      {R"({"dump": "/", "depth": 1e20})",
       "step 2 (dump): \"depth\" must be a whole number from 0 to 256"},
      {R"({"dump": "/", "depth": -1})",
       "step 2 (dump): \"depth\" must be a whole number from 0 to 256"},
      // A null or a value of another type is refused as one out of range is.
      {R"({"dump": "/", "depth": null})",
       "step 2 (dump): \"depth\" must be a whole number from 0 to 256"},
      {R"({"seconds": null})", "step 2 (seconds): \"seconds\" must be a number from 0 to 600"},
      {R"({"drag": {"from": [0, "x"], "to": [10, 10]}})", "step 2 (drag): \"from\" must be [x, y]"},
      {R"({"drag": {"from": [0, 0], "to": [10, 10], "seconds": null}})",
       "step 2 (drag): \"seconds\" must be a number from 0 to 600"},
      {R"({"pause": null})", "step 2 (pause): \"pause\" must be true or false"},
      {R"({"screenshot": ")" + nul_shot + R"(\u0000.txt"})",
       "step 2 (screenshot): \"screenshot\" must be a file name, without NUL bytes"},
      {R"({"screenshot": ""})",
       "step 2 (screenshot): \"screenshot\" must be a file name, without NUL bytes"},
      {R"({"tap": "Canvas/Hidden"})",
       "step 2 (tap): the node at \"Canvas/Hidden\" is hidden (it or a parent is inactive)"},
      {R"({"tap": "Canvas/Parent/Child"})",
       "step 2 (tap): the node at \"Canvas/Parent/Child\" is hidden (it or a parent is inactive)"},
      {R"({"tap": "Canvas/Flat"})",
       "step 2 (tap): the node at \"Canvas/Flat\" has no area on screen (zero size or scale)"},
      {R"({"tap": "Canvas/Squashed"})",
       "step 2 (tap): the node at \"Canvas/Squashed\" has no area on screen (zero size or scale)"},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.step);
    // The step under test stands second, between one frame and five. A correct refusal leaves the
    // count at 1; a run that went on past it would reach at least 1 + 5 = 6. The messages say
    // "step 2" because steps are counted from 1.
    Run r = run(R"([{"frames": 1}, )" + one.step + R"(, {"frames": 5}])");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.error, "brenvale drive: " + one.message + "\n");
    EXPECT_EQ(r.frames, 1u) << "the refused step ran frames, or the run went on";
  }
  // The refusal must come before the file is opened, so nothing may exist under the shortened name
  // either.
  EXPECT_FALSE(std::filesystem::exists(nul_shot));
}

// The counterpart of the refusals: the limits themselves are allowed. The frame counts also pin
// down the timing. 0.05 seconds takes 3 frames, which is 60 a second, and a gesture given 0
// seconds still takes frames: 3 for a pinch, 4 for the longest drag and 42 for a twist of ten full
// turns.
TEST_F(DriverRefusals, StepsAtTheLimitsRun) {
  struct Case {
    std::string step;
    std::uint64_t frames;
  } cases[] = {
      {R"({"frames": 0})", 0},
      {R"({"frames": 3})", 3},
      {R"({"seconds": 0.05})", 3},
      {R"({"tap": "Canvas/Shown"})", 2},
      {R"({"twist": {"at": [200, 150], "degrees": -3600, "seconds": 0}})", 42},
      {R"({"pinch": {"at": [200, 150], "scale": 100, "seconds": 0}})", 3},
      {R"({"pinch": {"at": [200, 150], "scale": 0.01, "seconds": 0}})", 3},
      {R"({"drag": {"from": [-1e6, 0], "to": [1e6, 10], "seconds": 0}})", 4},
      {R"({"dump": "/", "depth": 256})", 0},
  };
  for (const auto& one : cases) {
    // No frame is put in front here, so the count belongs to the step alone.
    Run r = run("[" + one.step + "]");
    EXPECT_EQ(r.code, 0) << one.step << "\n" << r.error;
    EXPECT_EQ(r.frames, one.frames) << one.step;
  }
}

// Notes each command the engine reports in a frame's update.
class CommandLog : public Cloneable<CommandLog> {
 public:
  // The list belongs to the caller and must outlive the component. on_update writes through the
  // pointer as soon as a command is down, so a log made with the default null must not meet one.
  explicit CommandLog(std::vector<std::string>* seen = nullptr) : seen_(seen) {}
  void on_update() override {
    // Asks for the commands in a fixed order, so commands arriving in the same frame would be
    // noted as undo, redo, select_all, whatever their order in the script.
    for (const char* name : {"undo", "redo", "select_all"})
      if (engine()->command_down(name)) seen_->push_back(name);
  }
  std::string type_name() const override { return "CommandLog"; }

 private:
  std::vector<std::string>* seen_;
};

TEST(DriverKeys, UndoRedoAndSelectAllReachTheEngineAsCommandsForOneFrame) {
  // Declared before the screen, so it is destroyed after the component that points to it.
  std::vector<std::string> seen;
  TestScreen screen([&](Node& c) { c.add_component<CommandLog>(&seen); });
  // The order shows that each key gets a frame of its own: redo, select_all and undo pressed
  // together would be noted as undo, redo, select_all. The two frames after the first undo show
  // that a command does not stay down, since it would then be noted more than once.
  Result<nlohmann::json> script = HeadlessDriver::parse(
      R"([{"key": "undo"}, {"frames": 2}, {"key": "redo"}, {"key": "select_all"}, {"key": "undo"}])");
  ASSERT_TRUE(script) << script.error();
  std::ostringstream out, err;
  EXPECT_EQ(HeadlessDriver(*script, out, err).run(screen.engine), 0) << err.str();
  EXPECT_EQ(seen, (std::vector<std::string>{"undo", "redo", "select_all", "undo"}));
  // An unknown key passes the parser and is refused only when the step runs, so this is checked on
  // the driver's exit code and message.
  script = HeadlessDriver::parse(R"([{"key": "ctrl+z"}])");
  ASSERT_TRUE(script) << script.error();
  std::ostringstream out2, err2;
  EXPECT_EQ(HeadlessDriver(*script, out2, err2).run(screen.engine), 2);
  EXPECT_NE(err2.str().find("\"undo\", \"redo\" or \"select_all\""), std::string::npos)
      << err2.str();
}

TEST(DriverScript, NestingIsCappedBeforeParsing) {
  // Builds a script with depth + 2 levels. With the limit of 256, a depth of 254 gives exactly 256
  // and is accepted, while 255 gives 257 and is refused.
  auto nested = [](int depth, const std::string& inner) {
    return "[{\"frames\": 1, \"deep\": " + std::string(depth, '[') + inner +
           std::string(depth, ']') + "}]";
  };
  // The step's object and the script's array are two levels of their own.
  Result<nlohmann::json> deepest =
      HeadlessDriver::parse(nested(HeadlessDriver::kMaxNesting - 2, ""));
  EXPECT_TRUE(deepest) << deepest.error();
  Result<nlohmann::json> deeper =
      HeadlessDriver::parse(nested(HeadlessDriver::kMaxNesting - 1, ""));
  EXPECT_FALSE(deeper);
  EXPECT_EQ(deeper.error(), "the script is nested deeper than 256 levels");
  Result<nlohmann::json> huge = HeadlessDriver::parse(nested(100000, ""));
  EXPECT_FALSE(huge);
  EXPECT_EQ(huge.error(), "the script is nested deeper than 256 levels");
  // Brackets inside strings are text, not nesting.
  Result<nlohmann::json> text =
      HeadlessDriver::parse(R"([{"type": ")" + std::string(1000, '[') + R"(\"{{{"}])");
  // The string holds a thousand opening brackets, far more than the limit, and then an escaped
  // quote, which must not be taken for the end of the string.
  EXPECT_TRUE(text) << text.error();
}

TEST(DriverScript, AnUnknownStepIsQuotedOnlyInPart) {
  const std::string step = R"({"jump":")" + std::string(10000, 'x') + R"("})";
  // The step is over 10000 bytes long, and the message may repeat only its first kMaxQuote bytes,
  // followed by three dots.
  Result<nlohmann::json> long_step = HeadlessDriver::parse("[" + step + "]");
  ASSERT_FALSE(long_step);
  EXPECT_EQ(long_step.error(),
            "step 1: not a known step: " + step.substr(0, HeadlessDriver::kMaxQuote) + "...");
  // Nor is a character cut in two: bytes 80 and 81 here are one "é".
  const std::string lead = R"({"jump":")" + std::string(70, 'x');
  // The lead is 9 + 70 = 79 bytes, so a cut after byte 80 would keep the first half of an "é" and
  // make the message invalid UTF-8. The expected quote therefore stops at byte 79.
  Result<nlohmann::json> cut =
      HeadlessDriver::parse("[" + lead + "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\"}]");
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), "step 1: not a known step: " + lead + "...");
}

// A row of eight buttons in a viewport that shows about three, as the category row shows
// some of its categories, and a row whose content is no wider than its viewport.
class DriverScrolling : public ::testing::Test {
 protected:
  // Makes a view of 200 x 60 whose content is pinned to its top left corner. The row can scroll by
  // content_width - 200: 280 for Row and nothing for Short.
  static ScrollView& row(Node& canvas, const char* name, Vec2 pos, float content_width) {
    Node& view = canvas.create_child(name);
    view.rect().place({0.5f, 0.5f}, pos, {200, 60});
    auto& scroll = view.add_component<ScrollView>();
    Node& content = view.create_child("Content");
    content.rect().place({0, 1}, {0, 0}, {content_width, 60}, {0, 1});
    scroll.set_content(&content);
    return scroll;
  }
  void button(Node& content, const std::string& name, float x) {
    Node& b = content.create_child(name);
    // Anchor and pivot are both at the left middle, so x is the button's left edge within the
    // content and its centre lies at x + 28.
    b.rect().place({0, 0.5f}, {x, 0}, {56, 56}, {0, 0.5f});
    b.add_component<ImageView>();
    // The name is captured by value because the listener outlives the string passed in, which may
    // be a temporary.
    b.add_component<Button>().add_listener([this, name] { clicked_.push_back(name); });
  }
  void build(Node& canvas) {
    Node& wide = *row(canvas, "Row", {0, 60}, 480).content();
    // The buttons start 60 apart and are 56 wide, which leaves gaps of 4. B8 covers 420 to 476,
    // well beyond the 200 that show at first.
    for (int i = 0; i < 8; ++i) button(wide, "B" + std::to_string(i + 1), 60.0f * i);
    Node& narrow = *row(canvas, "Short", {0, -60}, 200).content();
    // Far covers 300 to 356, outside both the content and the view. As the content is exactly as
    // wide as the view, there is nothing to scroll.
    button(narrow, "Far", 300);
  }
  int run(const std::string& text, std::string& error) {
    Result<nlohmann::json> script = HeadlessDriver::parse(text);
    EXPECT_TRUE(script) << script.error();
    std::ostringstream out, err;
    // A script that failed to parse has already been reported above; an empty one takes its place
    // so that the result is not read without a value.
    HeadlessDriver driver(script.value_or(nlohmann::json::array()), out, err);
    int code = driver.run(screen_.engine);
    error = err.str();
    return code;
  }
  // A node counts as in view when its centre lies within the row's rectangle, even if an edge is
  // cut off. Paths here start below the canvas, while those in the scripts start with "Canvas/".
  bool in_view(const std::string& path) {
    Rect view = screen_.node("Row").rect().screen_rect();
    return view.contains(screen_.node(path).rect().screen_rect().center());
  }

  // Declared before the screen, since the buttons' listeners write to it for as long as the screen
  // exists.
  std::vector<std::string> clicked_;
  TestScreen screen_{[this](Node& canvas) { build(canvas); }};
};

TEST_F(DriverScrolling, ATapOnAButtonBeyondTheRowDragsTheRowUntilItShowsAndTapsOnlyIt) {
  ASSERT_FALSE(in_view("Row/Content/B8"));
  std::string error;
  ASSERT_EQ(run(R"([{"frames": 1}, {"tap": "Canvas/Row/Content/B8"}])", error), 0) << error;
  // The drag has to start on the row, which is mostly covered by buttons, so this also checks that
  // dragging does not click the button under the finger.
  EXPECT_EQ(clicked_, std::vector<std::string>{"B8"});
  EXPECT_TRUE(in_view("Row/Content/B8"));
  // And back again, the other way.
  ASSERT_EQ(run(R"([{"tap": "Canvas/Row/Content/B1"}])", error), 0) << error;
  // The screen is the same one, still scrolled to B8, so reaching B1 takes a drag in the opposite
  // direction.
  EXPECT_EQ(clicked_, (std::vector<std::string>{"B8", "B1"}));
}

TEST_F(DriverScrolling, ANodeNoDragBringsIntoViewIsRefusedByName) {
  std::string error;
  EXPECT_EQ(run(R"([{"frames": 1}, {"tap": "Canvas/Short/Content/Far"}])", error), 2);
  EXPECT_EQ(error,
            "brenvale drive: step 2 (tap): the node at \"Canvas/Short/Content/Far\" lies outside "
            "the view of \"Canvas/Short\", and dragging it does not bring the node in\n");
  // Trying to drag the row must not count as a click on anything either.
  EXPECT_TRUE(clicked_.empty());
}

// Shows its node's child "Late" at its nth per-frame step.
class ShowLater : public Cloneable<ShowLater> {
 public:
  explicit ShowLater(int frames = 0) : frames_(frames) {}
  void on_update() override {
    // Counts down and acts at the one step where the count becomes zero: with 12, that is the
    // twelfth update. With the default 0 the first step gives -1 and passes zero by, so nothing is
    // shown.
    if (--frames_ == 0) node().find("Late")->set_active(true);
  }
  std::string type_name() const override { return "ShowLater"; }

 private:
  int frames_;
};

// A screen with the real saver and HTTP client the app has, their work counted as the app
// counts it, and a button that comes only once a save has been written.
class DriverWaiting : public ::testing::Test {
 protected:
  // The members are complete when this body runs, so the engine inside screen_ already exists,
  // although it is declared last.
  DriverWaiting() {
    // The engine owns them, so they go before its UI queue and log.
    Engine& e = screen_.engine;
    auto saver = std::make_shared<GallerySaver>(dir_.path(), e.ui_queue(), e.log());
    e.provide(saver);
    // Registers the count under a name. A settle step waits until the counts are down to nothing,
    // and one that runs out of time prints name and number, as in "transfers: 1".
    e.add_pending<GallerySaver>(saver, "saves", &GallerySaver::pending);
    // A plain pointer is enough for the tests, because the engine's share keeps the saver alive as
    // long as the screen.
    saver_ = saver.get();
    auto http = std::make_shared<HttpClient>();
    e.provide(http);
    // Transfers move on, and their results are handed over, when poll() is called, so the engine
    // has to drive the client for a request to finish.
    e.add_poller<HttpClient>(http, [](HttpClient& h) { h.poll(); });
    e.add_pending<HttpClient>(http, "transfers", &HttpClient::pending);
    http_ = http.get();
  }

  struct Run {
    int code = -1;
    std::string error;
    std::uint64_t frames = 0;
  };
  // The time limit is for steps that wait. Tests of a timeout pass a short one, or 0, so that they
  // do not sit through the default.
  Run run(const std::string& text, double wait_seconds = HeadlessDriver::kDefaultWaitSeconds) {
    Run r;
    Result<nlohmann::json> script = HeadlessDriver::parse(text);
    EXPECT_TRUE(script) << script.error();
    const std::uint64_t before = screen_.engine.clock().frame();
    std::ostringstream out, err;
    r.code = HeadlessDriver(script.value_or(nlohmann::json::array()), out, err, wait_seconds)
                 .run(screen_.engine);
    r.error = err.str();
    r.frames = screen_.engine.clock().frame() - before;
    return r;
  }

  // Saves a small picture as Logo.png; the handler notes where it went.
  void save() {
    auto picture = std::make_shared<Texture>(64, 64);
    // The call returns at once with the permission state, and the picture is written later.
    // stored_ stays empty until the handler has run with success, which is what the settle test
    // relies on.
    ASSERT_EQ(saver_
                  ->save(picture, "Album", "Logo.png",
                         [this](bool ok, std::string path, std::string) {
                           if (ok) stored_ = path;
                         })
                  .state,
              PermissionState::Granted);
  }

  void build(Node& canvas) {
    canvas.create_child("Holder").create_child("Late").set_active(false);
    // The counter sits on Holder, which is active, because Late is hidden and could not count its
    // own frames.
    canvas.find("Holder")->add_component<ShowLater>(12);
  }

  // Declared before the screen, so the saver that writes into this directory is gone before the
  // directory is.
  TempDir dir_;
  GallerySaver* saver_ = nullptr;
  HttpClient* http_ = nullptr;
  std::string stored_;
  std::vector<std::string> clicked_;
  TestScreen screen_{[this](Node& canvas) { build(canvas); }};
};

TEST_F(DriverWaiting, AWaitRunsFramesUntilTheNodeShowsAndNoneOnceItDoes) {
  Run r = run(R"([{"wait": "Canvas/Holder/Late"}])");
  EXPECT_EQ(r.code, 0) << r.error;
  // Late appears in the twelfth update, and the wait must notice it in that very frame: 11 would
  // be too early and 13 one frame wasted.
  EXPECT_EQ(r.frames, 12u);
  r = run(R"([{"wait": "Canvas/Holder/Late"}, {"wait": "Canvas/Holder"}])");
  EXPECT_EQ(r.code, 0) << r.error;
  // Both nodes are already showing, so two waits in a row cost no frame at all.
  EXPECT_EQ(r.frames, 0u);
}

// The button is made by the save's handler, which comes once the saver's thread has written
// the file: real time must pass between the frames for it.
TEST_F(DriverWaiting, ATapOnANodeThatComesLaterWaitsForItAndTapsIt) {
  // Changes the node tree, so it must be called on the thread that runs the frames and not on the
  // one that writes the file.
  auto make_button = [this](bool ok, std::string, std::string) {
    // After a failed save there is no button, and the tap below would run out of time and report
    // that.
    if (!ok) return;
    Node& b = screen_.engine.find("Canvas")->create_child("Later");
    b.rect().place({0.5f, 0.5f}, {0, 0}, {80, 40});
    b.add_component<ImageView>();
    b.add_component<Button>().add_listener([this] { clicked_.push_back("Later"); });
  };
  ASSERT_EQ(saver_->save(std::make_shared<Texture>(64, 64), "Album", "Logo.png", make_button).state,
            PermissionState::Granted);
  Run r = run(R"([{"tap": "Canvas/Later"}])");
  EXPECT_EQ(r.code, 0) << r.error;
  EXPECT_EQ(clicked_, std::vector<std::string>{"Later"});
}

TEST_F(DriverWaiting, ASettleReturnsOnceTheSaveIsStoredAndItsHandlerHasRun) {
  save();
  Run r = run(R"([{"settle": true}])");
  ASSERT_EQ(r.code, 0) << r.error;
  ASSERT_FALSE(stored_.empty()) << "the save's handler had not run";
  EXPECT_TRUE(std::filesystem::is_regular_file(stored_)) << stored_;
  EXPECT_EQ(std::filesystem::path(stored_).parent_path(), dir_ / "Album");
  // The settle wants kSettleQuietFrames frames without work, and the save was still pending when
  // it began, so the total must be larger than that number.
  EXPECT_GT(r.frames, static_cast<std::uint64_t>(HeadlessDriver::kSettleQuietFrames));
  EXPECT_TRUE(screen_.engine.pending_work().empty());
}

TEST_F(DriverWaiting, ASettleThatRunsOutNamesWhatIsStillUnderWay) {
  test_support::ServedSite site;
  site.write("slow.txt", "late");
  // The server keeps the answer back, so the transfer is certain to be unfinished when the 0.2
  // seconds are over.
  site.hold("/slow.txt");
  HttpRequestPtr request = http_->get_text(site.url("/slow.txt"));
  Run r = run(R"([{"settle": true}, {"frames": 5}])", 0.2);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.error,
            "brenvale drive: step 1 (settle): background work still under way after waiting 0.2 "
            "s: transfers: 1\n");
  // Lets the held answer go before the request is dropped and the site is torn down.
  site.release("/slow.txt");
  request.reset();
}

TEST_F(DriverWaiting, AWaitOrATapWithNoTimeLeftChecksOnceAndRunsNoFrame) {
  struct Case {
    std::string step;
    std::string message;
  } cases[] = {
      {R"({"wait": "Canvas/Holder/Late"})",
       "the node at \"Canvas/Holder/Late\" is still hidden (it or a parent is inactive) after "
       "waiting 0 s"},
      {R"({"wait": "Canvas/Nowhere"})", "no node at path \"Canvas/Nowhere\" after waiting 0 s"},
      {R"({"tap": "Canvas/Nowhere"})", "no node at path \"Canvas/Nowhere\" after waiting 0 s"},
      // A node that is there but hidden is refused as before, not waited for.
      {R"({"tap": "Canvas/Holder/Late"})",
       "the node at \"Canvas/Holder/Late\" is hidden (it or a parent is inactive)"},
      {R"({"wait": "Canvas/Holder", "text": 3})", "\"text\" must be a string"},
      {R"({"settle": 1})", "\"settle\" must be true"},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.step);
    // The cases share one screen. As no frame runs, the counter that shows Late stays at 12, and
    // the node is still hidden for the later cases.
    Run r = run("[" + one.step + "]", 0);
    EXPECT_EQ(r.code, 2);
    // Only part of the text is compared, because the prefix with the step's number and name is
    // covered by the refusal tests.
    EXPECT_NE(r.error.find(one.message), std::string::npos) << r.error;
    EXPECT_EQ(r.frames, 0u);
  }
}

}  // namespace
}  // namespace brenvale
