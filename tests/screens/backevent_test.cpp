// The back key by panel state, on a small screen with the panel flow, a gallery and a chosen
// category; the start's window settings on the fake Android and on a desktop.
#include "screens/Backevent.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ads/AdsManager.hpp"
#include "catalog/AssetManager.hpp"
#include "gallery/MyCreationManager.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/services/system/DesktopAndroidBridge.hpp"
#include "platform/services/system/SystemBar.hpp"
#include "screens/AnimationManager.hpp"
#include "support/FakeAndroid.hpp"
#include "support/PanelFlow.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

// One small app per world: the constructor provides the services, builds the screen and runs one
// frame, so Backevent's start has already run when a test first touches the world. Whatever the
// start should meet, such as a bridge set to fail, must therefore be ready before construction.
struct BackWorld {
  explicit BackWorld(std::shared_ptr<AndroidBridge> bridge = nullptr) {
    engine.provide(bar);
    if (bridge) engine.provide<AndroidBridge>(bridge);
    engine.register_screen(1, "back", [this](Node& root) { build(root); });
    engine.load_screen(1);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Counts 60 frames to the second, so 0.6 gives 36. Rounding keeps a product that falls just
  // under a whole number from losing a frame.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
  // The back key, as the host reports it, and the frame that handles it.
  void press_back() {
    engine.post_input({InputEvent::Kind::Back});
    frames(1);
  }
  Node& node(const std::string& name) { return *engine.find("Canvas/" + name); }
  Vec2 at(const std::string& name) { return node(name).rect().anchored_position(); }
  std::vector<std::string> log_since(std::size_t first) {
    std::vector<std::string> out;
    for (const LogLine& l : engine.log().lines_since(first)) out.push_back(l.text);
    return out;
  }

  TempDir dir;  // the data folder, whose working folder going back clears
  // Must stay below dir: the engine is then built after the folder it is given and destroyed
  // before it.
  Engine engine{EngineOptions{.width = 480, .height = 854, .data_dir = dir.path().string()}};
  std::shared_ptr<SystemBar> bar = std::make_shared<SystemBar>();
  Backevent* back = nullptr;
  AnimationManager* an = nullptr;
  MyCreationManager* gallery = nullptr;
  int btn_clicks = 0;

 private:
  void build(Node& root) {
    Node& canvas = root.create_child("Canvas");
    auto make = [&](const char* name) { return Handle<Node>(&canvas.create_child(name)); };
    an = &test_support::add_panel_flow(canvas);
    gallery = &canvas.create_child("Gallery").add_component<MyCreationManager>();
    gallery->mycreationpanel = make("GalleryPanel");
    auto& button = canvas.create_child("Dismiss").add_component<Button>();
    button.bind("dismiss", [this] { ++btn_clicks; });
    back = &canvas.create_child("Backevent").add_component<Backevent>();
    // btn is wired by hand; an and mycreation are left for the start to find, which the first test
    // checks.
    back->btn = &button;
  }
};

// STATUS and the managers' statics outlive a test, so they are reset before each one. The world is
// built on the first call of w(), after those resets, which lets a test change a static first or
// build its own world with a bridge instead.
struct BackeventTest : ::testing::Test {
  void SetUp() override {
    Backevent::reset_statics();
    AnimationManager::reset_statics();
    AssetManager::reset_statics();
    AdsManager::reset_statics();
  }
  // TMPCAT may still refer to a node of this test's world, which is destroyed only later, with the
  // fixture.
  void TearDown() override { AssetManager::reset_statics(); }
  BackWorld& w() {
    if (!world) world.emplace();
    return *world;
  }
  std::optional<BackWorld> world;
};

TEST_F(BackeventTest, TheStartFindsTheFlowAndTheGalleryAndHidesTheStatusBar) {
  EXPECT_EQ(w().back->an.get(), w().an);
  EXPECT_EQ(w().back->mycreation.get(), w().gallery);
  EXPECT_EQ(w().bar->hide_calls(), 1);
}

TEST_F(BackeventTest, InTheLogoStepOnlyTheButtonRunsWhenNoCategoryIsChosen) {
  std::size_t lines = w().engine.log().size();
  w().press_back();
  EXPECT_EQ(w().btn_clicks, 1);
  // A handled press logs one line for the branch taken: 0 for the logo step, 1 the gallery, 2 the
  // styling step, 3 the finish step, 4 an open category.
  EXPECT_EQ(w().log_since(lines), std::vector<std::string>{"0"});
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  w().seconds(0.6);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoShown);  // not moved by the key
}

TEST_F(BackeventTest, InTheLogoStepTheChosenCategoryLosesItsMarkAndStaysChosen) {
  Node& category = w().node("Logo").create_child("Fire");
  // Creation order sets the child index: Lock is child 0 and must stay on, Chosen is child 1 and
  // must go off.
  category.create_child("Lock");
  Node& mark = category.create_child("Chosen");
  AssetManager::TMPCAT = &category;
  w().press_back();
  EXPECT_FALSE(mark.active_self());
  EXPECT_TRUE(category.child(0)->active_self());
  EXPECT_EQ(AssetManager::TMPCAT.get(), &category);
  EXPECT_EQ(w().btn_clicks, 1);
}

TEST_F(BackeventTest, InTheStylingStepTheKeyGoesBackAndASecondPressIsTheLogoStepsOwn) {
  w().an->nextanim();
  w().seconds(0.6);
  std::size_t lines = w().engine.log().size();
  w().press_back();
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_FALSE(w().an->state);
  w().seconds(0.6);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoShown);
  EXPECT_EQ(w().at("Styling"), AnimationManager::kStylingAway);
  EXPECT_EQ(w().btn_clicks, 0);
  w().press_back();
  EXPECT_EQ(w().btn_clicks, 1);
  EXPECT_EQ(w().log_since(lines), (std::vector<std::string>{"2", "0"}));
}

// Two nextanim calls lead from the logo step through styling to finish. One press must undo both:
// Styling ends away rather than shown, and Next is on.
TEST_F(BackeventTest, FromTheFinishStepTheKeyGoesStraightToTheLogoStep) {
  w().an->nextanim();
  w().seconds(0.6);
  w().an->nextanim();
  w().seconds(0.6);
  ASSERT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  std::size_t lines = w().engine.log().size();
  w().press_back();
  EXPECT_EQ(w().log_since(lines), std::vector<std::string>{"3"});
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  w().seconds(0.6);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoShown);
  EXPECT_EQ(w().at("Styling"), AnimationManager::kStylingAway);
  EXPECT_EQ(w().at("Finish"), AnimationManager::kFinishAway);
  EXPECT_TRUE(w().node("Next").active_self());
  EXPECT_FALSE(w().an->state);
}

TEST_F(BackeventTest, WithACategoryOpenTheLogoPanelIsLowered) {
  w().an->logopanelup();
  // Set by hand, as no category is really opened here. The press must leave the panel at
  // kLogoLowered, while a press in the styling or finish step returns it to kLogoShown.
  Backevent::STATUS = Backevent::CATEGORYOPENNED;
  w().seconds(0.6);
  std::size_t lines = w().engine.log().size();
  w().press_back();
  EXPECT_EQ(w().log_since(lines), std::vector<std::string>{"4"});
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  w().seconds(0.6);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoLowered);
  EXPECT_EQ(w().btn_clicks, 0);
}

TEST_F(BackeventTest, InTheGalleryTheKeyHidesItsPanel) {
  w().node("GalleryPanel").set_active(true);
  Backevent::STATUS = Backevent::MYCREATION;
  std::size_t lines = w().engine.log().size();
  w().press_back();
  EXPECT_FALSE(w().node("GalleryPanel").active_self());
  EXPECT_EQ(w().log_since(lines), std::vector<std::string>{"1"});
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_EQ(w().btn_clicks, 0);
}

TEST_F(BackeventTest, AnUnknownStateIsLeftAlone) {
  // Set before the first w(), so the world starts with it; the check after the press thus also
  // shows that the start leaves STATUS as it found it.
  Backevent::STATUS = 7;
  std::size_t lines = w().engine.log().size();
  w().press_back();
  EXPECT_EQ(Backevent::STATUS, 7);
  EXPECT_TRUE(w().log_since(lines).empty());
  EXPECT_EQ(w().btn_clicks, 0);
}

// The logo step makes a repeat visible, as STATUS does not change there: a key still seen as
// pressed in the next three frames would bring the count to 4.
TEST_F(BackeventTest, OnlyTheFrameOfThePressActs) {
  w().press_back();
  w().frames(3);
  EXPECT_EQ(w().btn_clicks, 1);
}

TEST_F(BackeventTest, AFlowNotFoundAtStartIsTakenFromItsInstance) {
  // Leaves Backevent as if its start had found no flow; the same press must both refill the handle
  // and go back a step.
  w().back->an.reset();
  w().an->nextanim();
  w().press_back();
  EXPECT_EQ(w().back->an.get(), w().an);
  EXPECT_FALSE(w().an->state);
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
}

TEST_F(BackeventTest, OnAndroidTheStartSetsAdjustPanAndReleasesItsObjects) {
  auto android = std::make_shared<FakeAndroid>();
  BackWorld phone(android);
  EXPECT_EQ(android->soft_input_mode(), Backevent::kSoftInputAdjustPan);
  // Objects are released in the reverse order of getting them, window before activity.
  EXPECT_EQ(android->calls(),
            (std::vector<std::string>{"current_activity", "get_window", "set_soft_input_mode 32",
                                      "release window", "release activity"}));
  EXPECT_EQ(android->live_objects(), 0);
  EXPECT_EQ(phone.bar->hide_calls(), 1);
}

// The start goes on after a failed Android call, so the key still finds the gallery.
TEST_F(BackeventTest, AFailedAndroidCallAtStartIsLoggedAndTheSearchesStillRun) {
  auto android = std::make_shared<FakeAndroid>();
  // Set before the world is built, because the start runs in its constructor. The activity is
  // already held when get_window fails, so the count of 0 live objects shows that it is released
  // on this path too.
  android->fail("get_window", "java.lang.IllegalStateException: no window");
  BackWorld phone(android);
  EXPECT_TRUE(phone.engine.log().contains("Backevent: java.lang.IllegalStateException: no window"));
  EXPECT_EQ(phone.back->mycreation.get(), phone.gallery);
  EXPECT_EQ(android->live_objects(), 0);
}

TEST_F(BackeventTest, OffAndroidTheStartMakesNoBridgeCall) {
  auto desktop = std::make_shared<FakeAndroid>();
  desktop->android = false;
  BackWorld desk(desktop);
  EXPECT_TRUE(desktop->calls().empty());
  BackWorld plain(std::make_shared<DesktopAndroidBridge>());
  for (const LogLine& l : plain.engine.log().lines()) EXPECT_FALSE(l.error) << l.text;
}

}  // namespace
}  // namespace brenvale
