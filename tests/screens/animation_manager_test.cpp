// The panel flow on a small screen of its own: panels, drop-downs, the colour switch, the
// saving overlay and the rate counter in a real preferences file, and the working folder.
#include "screens/AnimationManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "ads/AdsManager.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/services/data/Preferences.hpp"
#include "screens/Backevent.hpp"
#include "support/PanelFlow.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

// One run of the app: an engine on the data folder, its preferences file, the panels.
struct PanelWorld {
  // The data folder has to exist before the preferences file is opened in it, and the preferences
  // are provided before the screen loads. The screen's builder captures this, so the object must
  // stay where it was constructed; the fixture builds it in place for that reason.
  explicit PanelWorld(const TempDir& dir)
      : engine({.width = 480, .height = 854, .data_dir = (dir / "data").string()}) {
    std::filesystem::create_directories(dir / "data");
    engine.provide(std::make_shared<Preferences>((dir / "data" / "preferences.sqlite").string()));
    engine.register_screen(1, "panels", [this](Node& root) { build(root); });
    engine.load_screen(1);
    // One frame runs before a test touches the panels, so each test begins from a screen that has
    // already started.
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Takes a frame as a sixtieth of a second, so seconds(0.25) runs 15 frames. Rounding matters
  // because a product such as 0.55 * 60 may fall just under 33, and truncation would then drop a
  // frame.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
  // The lookup is dereferenced unchecked, so the name must be that of a node under Canvas.
  Node& node(const std::string& name) { return *engine.find("Canvas/" + name); }
  Vec2 at(const std::string& name) { return node(name).rect().anchored_position(); }
  Preferences& prefs() { return *engine.service<Preferences>(); }

  Engine engine;
  // These pointers are borrowed from nodes the engine owns. They are set while the screen is built
  // and dangle once the world is reset, so tests fetch them through w() each time.
  AnimationManager* an = nullptr;
  Uimanager* ui = nullptr;
  Animator* overlay = nullptr;

 private:
  void build(Node& root) {
    Node& canvas = root.create_child("Canvas");
    root.create_child("Backevent").add_component<Backevent>();
    root.create_child("Ads").add_component<AdsManager>();
    auto make = [&](const char* name) { return Handle<Node>(&canvas.create_child(name)); };
    ui = &canvas.create_child("Workspace").add_component<Uimanager>();
    ui->textpanel = make("TextPanel");
    ui->Rateuspanel = make("Rate");
    // Hidden from the start, so a test that finds this panel active knows the rate prompt opened
    // it.
    ui->Rateuspanel->set_active(false);
    an = &test_support::add_panel_flow(canvas);
    an->edittext = ui->textpanel;
    an->clordroparrow = make("ColourArrow");
    an->wraparrow = make("WarpArrow");
    an->switchcolor = make("Switch");
    an->controlobjec = make("Controls");
    an->btnpanel = make("Buttons");
    an->colorpanel = make("Colours");
    an->wrapPanel = make("Warp");
    // Both drop-downs start folded, with a vertical scale of 0; opening one brings that scale to
    // 1.
    for (Node* drop : {an->colorpanel.get(), an->wrapPanel.get()})
      drop->rect().set_local_scale({1, 0, 1});
    overlay = &canvas.create_child("Saving").add_component<Animator>();
    an->saveanim = overlay;
  }
};

// Each test gets a fresh folder and a world built on it. The world can be dropped and built again
// on the same folder, which stands for quitting and restarting the app.
struct AnimationManagerTest : ::testing::Test {
  void SetUp() override {
    // Static state outlives a test within one process, so it is cleared before the world is built;
    // otherwise the panel state left by one test would carry into the next.
    Backevent::reset_statics();
    AdsManager::reset_statics();
    world.emplace(dir);
  }
  PanelWorld& w() { return *world; }
  // How often the interstitial was asked for.
  int interstitials() {
    // Counts log lines equal to this text, letter for letter, so the spelling must stay the same
    // as in the logged message.
    int n = 0;
    for (const LogLine& line : w().engine.log().lines()) n += line.text == "show intersetial";
    return n;
  }
  // Files in the working folder, as something else might have left them.
  std::filesystem::path working() const { return dir / "data" / "Tavrish"; }
  void litter() const {
    dir.write("data/Tavrish/a.png", "a");
    dir.write("data/Tavrish/b.png", "b");
  }

  // Declared before world so that it is destroyed after it: the engine and its preferences file
  // are gone before the folder is removed.
  TempDir dir;
  std::optional<PanelWorld> world;
};

TEST_F(AnimationManagerTest, TheScreenStartsInTheLogoStepWithTheLogoPanelRising) {
  EXPECT_EQ(AnimationManager::instance.get(), w().an);
  EXPECT_EQ(w().an->ui.get(), w().ui);
  EXPECT_FALSE(w().node("Back").active_self());
  EXPECT_FALSE(w().an->state);
  w().seconds(0.5);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoShown);
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
}

// The same button serves both steps and state decides between them: false leads to the styling
// step and sets it, true leads to the finish step and leaves it set.
TEST_F(AnimationManagerTest, NextTwiceGoesToTheStylingStepAndThenTheFinishStep) {
  w().an->nextanim();
  EXPECT_TRUE(w().an->state);
  EXPECT_TRUE(w().node("Back").active_self());
  EXPECT_EQ(Backevent::STATUS, Backevent::FONTCREATION);
  w().seconds(0.25);  // half way, eased: moving, not there yet
  EXPECT_LT(w().at("Styling").x, 500);
  EXPECT_GT(w().at("Styling").x, 0);
  w().seconds(0.3);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoAway);
  EXPECT_EQ(w().at("Styling"), AnimationManager::kStylingShown);

  // Checked before the second press too, so an interstitial asked for by the first press would be
  // caught.
  EXPECT_EQ(interstitials(), 0);
  w().an->nextanim();
  EXPECT_EQ(interstitials(), 1);  // the second press only
  EXPECT_EQ(w().an->ad.get(), AdsManager::instance.get());
  EXPECT_TRUE(w().an->state);
  EXPECT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  for (const char* hidden : {"Next", "Styling", "TextPanel", "Controls"})
    EXPECT_FALSE(w().node(hidden).active_self()) << hidden;
  w().seconds(0.55);
  EXPECT_EQ(w().at("Finish"), AnimationManager::kFinishShown);
}

TEST_F(AnimationManagerTest, BackFromTheFinishStepLandsOnTheLogoStep) {
  w().an->nextanim();
  w().seconds(0.6);
  w().an->nextanim();
  w().seconds(0.6);
  w().node("TextPanel").set_active(false);
  w().an->backanim();
  w().seconds(0.55);
  // Back skips the styling step and clears state. If state stayed true, the next press would go
  // straight to the finish step and hide the Next button, which the end of this test rules out.
  EXPECT_FALSE(w().an->state);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoShown);
  EXPECT_EQ(w().at("Styling"), AnimationManager::kStylingAway);
  EXPECT_EQ(w().at("Finish"), AnimationManager::kFinishAway);
  for (const char* shown : {"Next", "Styling", "TextPanel", "Buttons"})
    EXPECT_TRUE(w().node(shown).active_self()) << shown;
  EXPECT_FALSE(w().node("Back").active_self());
  // The back key sets the panel state after calling; backanim leaves it.
  EXPECT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  // From the logo step again, next goes to the styling step, not the finish step.
  w().an->nextanim();
  EXPECT_EQ(Backevent::STATUS, Backevent::FONTCREATION);
  EXPECT_TRUE(w().node("Next").active_self());
}

TEST_F(AnimationManagerTest, EachDropDownClosesTheOtherFirst) {
  auto scale = [&](const char* n) { return w().node(n).rect().local_scale().y; };
  // The turn about z in (-180, 180]: Euler angles read back in [0, 360).
  auto arrow = [&](const char* n) {
    // An arrow turned to -179 reads back as 181; taking off 360 restores the signed angle the
    // checks compare with.
    float z = w().node(n).rect().local_euler().z;
    return z > 180 ? z - 360 : z;
  };
  w().an->openWrapPanel();
  w().seconds(0.25);
  EXPECT_TRUE(w().an->wrapstate);
  EXPECT_FLOAT_EQ(scale("Warp"), 1);
  EXPECT_NEAR(arrow("WarpArrow"), -179, 0.01);

  // The warp panel is still open here, so this one call has to fold it and turn its arrow back as
  // well as open the colours.
  w().an->openpanel();
  w().seconds(0.25);
  EXPECT_FALSE(w().an->wrapstate);
  EXPECT_TRUE(w().an->colorstate);
  EXPECT_FLOAT_EQ(scale("Warp"), 0);
  EXPECT_NEAR(arrow("WarpArrow"), 0, 0.01);
  EXPECT_FLOAT_EQ(scale("Colours"), 1);
  EXPECT_NEAR(arrow("ColourArrow"), -179, 0.01);

  w().an->openpanel();  // its own header again closes it
  w().seconds(0.25);
  EXPECT_FALSE(w().an->colorstate);
  EXPECT_FLOAT_EQ(scale("Colours"), 0);
  EXPECT_NEAR(arrow("ColourArrow"), 0, 0.01);
}

// The sign picks the side and 1 and 2 share a place, as do -1 and -2. The rows run in order on one
// switch: 7 follows 0, so the expected x of 0 is where the switch already stood.
TEST_F(AnimationManagerTest, TheColourSwitchTakesThreePlacesAndIgnoresOthers) {
  const struct {
    int pos;
    float x;
  } cases[] = {{1, 97}, {2, 97}, {-1, -97}, {-2, -97}, {0, 0}, {7, 0}};
  // A y other than 0 shows that the switch moves sideways and keeps its height.
  w().node("Switch").rect().set_anchored_position({0, 5});
  for (const auto& c : cases) {
    w().an->onecolor(c.pos);
    w().seconds(0.25);
    EXPECT_EQ(w().at("Switch"), (Vec2{c.x, 5})) << c.pos;
  }
}

TEST_F(AnimationManagerTest, TheLogoPanelRisesForAnAssetListAndComesDownLower) {
  w().seconds(0.5);
  // The caller sets the panel state before raising the logo panel, and logopanelup leaves it
  // alone. logopaneldown does set it, at the call itself and before the panel has moved.
  Backevent::STATUS = Backevent::CATEGORYOPENNED;
  w().an->logopanelup();
  w().seconds(0.55);
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoRaised);
  EXPECT_EQ(Backevent::STATUS, Backevent::CATEGORYOPENNED);
  w().an->logopaneldown();
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  w().seconds(0.55);
  // Coming down ends at kLogoLowered, a resting place with its own constant, not at the kLogoShown
  // position checked after the start.
  EXPECT_EQ(w().at("Logo"), AnimationManager::kLogoLowered);
}

// Both calls empty the folder, and finish is also checked to leave the folder itself in place for
// later files.
TEST_F(AnimationManagerTest, FinishAndBackClearTheWorkingFolder) {
  litter();
  w().an->finish();
  EXPECT_TRUE(std::filesystem::is_directory(working()));
  EXPECT_TRUE(TempDir::entries(working()).empty());
  // Files are put back so that backanim has something of its own to clear; finish has already
  // emptied the folder.
  litter();
  w().an->backanim();
  EXPECT_TRUE(TempDir::entries(working()).empty());
  EXPECT_EQ(w().an->working_folder(), working().string());
}

// A working folder that is a link to a folder of someone else's: the finish step removes the
// link and makes a folder of its own, and the files it pointed at stay.
TEST_F(AnimationManagerTest, FinishNeverEmptiesAFolderThatTheWorkingFolderLinksTo) {
  std::filesystem::path canary = dir.write("elsewhere/canary.png", "kept");
  // The path must be free before a link can be made there; remove_all does nothing if no folder
  // exists yet.
  std::filesystem::remove_all(working());
  std::filesystem::create_directory_symlink(canary.parent_path(), working());
  w().an->finish();
  // Clearing through the link would delete this file, so its text shows that the link itself was
  // removed and not followed.
  EXPECT_EQ(TempDir::read_text(canary), "kept");
  EXPECT_FALSE(std::filesystem::is_symlink(working()));
  EXPECT_TRUE(std::filesystem::is_directory(working()));
}

// With no data_dir there is no base for the working folder, so its path stays empty and backanim
// ends with an error as the last log line. The component stands alone here, which means backanim
// also has to run with none of its panels attached.
TEST(AnimationManagerFolder, WithoutADataFolderNothingAtTheRootIsTouched) {
  Engine engine({.width = 100, .height = 100});
  AnimationManager* an = nullptr;
  engine.register_screen(1, "bare", [&](Node& root) {
    an = &root.create_child("Flow").add_component<AnimationManager>();
  });
  engine.load_screen(1);
  engine.frame();
  an->backanim();
  EXPECT_EQ(an->working_folder(), "");
  EXPECT_TRUE(engine.log().lines().back().error);
}

// Timed from the call to Saved: at 0.9 s the overlay still shows saving, at 1.1 s saved is on as
// well, at 2.95 s it still is, and at 3.15 s both flags are off. The path is stored at once,
// without waiting for the overlay.
TEST_F(AnimationManagerTest, TheOverlaySavesThenShowsSavedAndThenGoes) {
  w().an->Save();
  EXPECT_TRUE(w().overlay->get_bool("saving"));
  w().an->Saved("/pictures/A Brenvale/Logo.jpg");
  EXPECT_EQ(w().prefs().get_string("path"), "/pictures/A Brenvale/Logo.jpg");
  w().seconds(0.9);
  EXPECT_FALSE(w().overlay->get_bool("saved"));
  w().seconds(0.2);
  EXPECT_TRUE(w().overlay->get_bool("saved"));
  EXPECT_TRUE(w().overlay->get_bool("saving"));
  w().seconds(1.85);
  EXPECT_TRUE(w().overlay->get_bool("saved"));
  w().seconds(0.2);
  EXPECT_FALSE(w().overlay->get_bool("saved"));
  EXPECT_FALSE(w().overlay->get_bool("saving"));
}

// The rate prompt after saves 1, 4 and 7, counted in the preferences file across a restart
// after the third save: the counter is read back from the file.
TEST_F(AnimationManagerTest, TheRatePromptComesOnSavesOneFourAndSevenAcrossARestart) {
  std::vector<int> shown_on, stored;
  auto save = [&](int n) {
    // Hidden again before each save, so a visible prompt afterwards belongs to this save and not
    // an earlier one.
    w().ui->Rateuspanel->set_active(false);
    w().an->Save();
    w().an->Saved("/p/Logo" + std::to_string(n) + ".jpg");
    // Long enough for the feedback of one save to finish, prompt and counter included, before the
    // next begins.
    w().seconds(4.1);
    if (w().ui->Rateuspanel->active_self()) shown_on.push_back(n);
    // The default of -1 tells a counter that was never written from one that has gone back to 0.
    stored.push_back(w().prefs().get_int("rate", -1));
  };
  EXPECT_FALSE(w().prefs().has_key("rate"));
  for (int n = 1; n <= 3; ++n) save(n);
  world.reset();
  world.emplace(dir);
  for (int n = 4; n <= 7; ++n) save(n);
  EXPECT_EQ(shown_on, (std::vector<int>{1, 4, 7}));
  // The prompt comes when the counter stood at 0 before the save. Saves 1 to 3 store 1, 2 and 0,
  // so save 4 finds 0 again, this time read from the file by the new world.
  EXPECT_EQ(stored, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
  bool logged = false;
  // This log belongs to the second world, so the line was written after the restart and the 0 in
  // it was carried over from save 3.
  for (const LogLine& line : w().engine.log().lines()) logged |= line.text == "ratecount : 0";
  EXPECT_TRUE(logged);
}

// The second call arrives while the feedback of the first is still running. A counter of 2 shows
// that neither replaced the other, while the stored path is that of the later save.
TEST_F(AnimationManagerTest, TwoSavesCloseTogetherEachRunTheirFeedback) {
  w().an->Saved("/p/1.jpg");
  w().seconds(0.5);
  w().an->Saved("/p/2.jpg");
  w().seconds(4.6);
  EXPECT_EQ(w().prefs().get_int("rate"), 2);
  EXPECT_EQ(w().prefs().get_string("path"), "/p/2.jpg");
}

}  // namespace
}  // namespace brenvale
