// The back key on the editor screen as designed, with the simulated advert network behind the
// full-screen adverts: what lies in front (an advert, the reward offer, the rate prompt, an
// open drop-down) takes the key before the panel behind it steps back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsManager.hpp"
#include "platform/services/adsdk/AppOpenAdService.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"
#include "support/DesignedEditor.hpp"

namespace brenvale {
namespace {

// The advert network comes first, for the editor's advert controller finds it as it starts.
struct AdvertsFirst {
  AdvertsFirst() { AdsManager::reset_statics(); }
  ~AdvertsFirst() { AdsManager::reset_statics(); }
  static AdNetworkBehavior window() {
    AdNetworkBehavior b;
    b.close_with_button = true;  // as in the window: a played advert waits for its close
    return b;
  }
  std::shared_ptr<SimulatedAdNetwork> network = std::make_shared<SimulatedAdNetwork>(window());
};

struct BackKeyEditor : AdvertsFirst, test_support::DesignedEditor {
  BackKeyEditor()
      : DesignedEditor(Options{.provide = [this](Engine& e) {
          e.provide<AdSdk>(network);
          e.provide(network);
          e.provide(std::make_shared<AppOpenAdService>(*network, "app-open"));
          e.provide(std::make_shared<ImageFileLoader>(e.log()));
          e.add_poller<SimulatedAdNetwork>(
              network, [&e](SimulatedAdNetwork& n) { n.poll(e.clock().time()); });
        }}) {
    frames(60);  // the logo panel in place, the interstitial and rewarded adverts loaded
  }

  void press_back() {
    engine.post_input({InputEvent::Kind::Back});
    frames(1);
  }
  void to_styling() {
    tap("Editor/TopBar/Next");
    frames(32);
  }
  // The finish step, past its interstitial.
  void to_finish() {
    to_styling();
    tap("Editor/TopBar/Next");
    frames(32);
    close_advert();
  }
  // Waits for the advert's close button and uses it.
  void close_advert() {
    for (int i = 0; i < 600 && network->fullscreen() && !network->fullscreen()->closable; ++i)
      frames(1);
    ASSERT_TRUE(network->fullscreen() && network->fullscreen()->closable);
    network->close_fullscreen();
    frames(2);
    ASSERT_FALSE(network->fullscreen());
  }
  AnimationManager& flow() { return *node("Editor/Flow").get_component<AnimationManager>(); }
  bool shown(const std::string& path) { return node(path).live(); }
  Vec2 at(const std::string& path) { return node(path).rect().anchored_position(); }
  float drop_scale(const char* name) {
    return node(std::string("Editor/Styling/") + name).rect().local_scale().y;
  }
};

TEST(EditorBackKey, AFullScreenAdvertTakesTheKeyAndClosesOnItOnceItsCloseButtonShows) {
  BackKeyEditor e;
  e.to_styling();
  e.tap("Editor/TopBar/Next");
  e.frames(2);
  ASSERT_TRUE(e.network->fullscreen());
  ASSERT_FALSE(e.network->fullscreen()->closable);
  ASSERT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  const std::size_t lines = e.engine.log().size();

  e.press_back();  // before the close button: nothing
  e.frames(32);
  EXPECT_TRUE(e.network->fullscreen());
  EXPECT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  EXPECT_EQ(e.at("Editor/Finish"), AnimationManager::kFinishShown);

  for (int i = 0; i < 600 && !e.network->fullscreen()->closable; ++i) e.frames(1);
  ASSERT_TRUE(e.network->fullscreen()->closable);
  e.press_back();  // as the close button does
  e.frames(2);
  EXPECT_FALSE(e.network->fullscreen());
  EXPECT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  e.frames(32);
  EXPECT_EQ(e.at("Editor/Finish"), AnimationManager::kFinishShown);
  for (const LogLine& l : e.engine.log().lines_since(lines)) EXPECT_NE(l.text, "3");

  e.press_back();  // the advert gone, the key is the editor's again
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
}

// A rewarded advert can be closed at once: the key closes it early, without a reward, and the
// offer it was played from stays for the next press.
TEST(EditorBackKey, TheKeyClosesARewardedAdvertEarlyAndThenTheOffer) {
  BackKeyEditor e;
  e.node("Editor/RewardPanel").set_active(true);
  e.click("Editor/RewardPanel/Card/Action");
  e.frames(2);
  ASSERT_TRUE(e.network->fullscreen());
  ASSERT_EQ(e.network->fullscreen()->kind, AdKind::Rewarded);
  e.press_back();
  e.frames(2);
  EXPECT_FALSE(e.network->fullscreen());
  EXPECT_TRUE(e.shown("Editor/RewardPanel"));
  e.press_back();
  EXPECT_FALSE(e.shown("Editor/RewardPanel"));
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
}

// One press closes what is in front and nothing else; the next one steps back as the panel
// state says.
TEST(EditorBackKey, WhatIsInFrontClosesFirstAndTheNextPressStepsBack) {
  struct Case {
    const char* name;
    std::function<void(BackKeyEditor&)> open;
    std::function<bool(BackKeyEditor&)> is_open;
    int status;  // the panel state in front, kept by the first press
  };
  auto prompt = [](const char* path) { return [path](BackKeyEditor& e) { return e.shown(path); }; };
  const Case cases[] = {
      {"the rate prompt in the finish step",
       [](BackKeyEditor& e) {
         e.to_finish();
         e.node("Editor/RatePanel").set_active(true);
       },
       prompt("Editor/RatePanel"), Backevent::FINISHPANEL},
      {"the reward offer in the styling step",
       [](BackKeyEditor& e) {
         e.to_styling();
         e.node("Editor/RewardPanel").set_active(true);
       },
       prompt("Editor/RewardPanel"), Backevent::FONTCREATION},
      {"the colour drop-down",
       [](BackKeyEditor& e) {
         e.to_styling();
         e.tap("Editor/Styling/ColourHeader");
       },
       [](BackKeyEditor& e) { return e.flow().colorstate; }, Backevent::FONTCREATION},
      {"the warp drop-down",
       [](BackKeyEditor& e) {
         e.to_styling();
         e.tap("Editor/Styling/WarpHeader");
       },
       [](BackKeyEditor& e) { return e.flow().wrapstate; }, Backevent::FONTCREATION},
      {"the layout drop-down",
       [](BackKeyEditor& e) {
         e.to_styling();
         e.tap("Editor/Styling/LayoutHeader");
         e.frames(20);
       },
       [](BackKeyEditor& e) { return e.drop_scale("LayoutDrop") > 0; }, Backevent::FONTCREATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackKeyEditor e;
    c.open(e);
    ASSERT_TRUE(c.is_open(e));
    ASSERT_EQ(Backevent::STATUS, c.status);
    const Vec2 styling = e.at("Editor/Styling");
    e.press_back();
    e.frames(20);
    EXPECT_FALSE(c.is_open(e));
    EXPECT_EQ(Backevent::STATUS, c.status);
    EXPECT_EQ(e.at("Editor/Styling"), styling);
    e.press_back();
    e.frames(32);
    EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
    EXPECT_EQ(e.at("Editor/LogoPanel"), AnimationManager::kLogoShown);
  }
}

TEST(EditorBackKey, TheRewardOfferOverAnOpenDropDownClosesBeforeIt) {
  BackKeyEditor e;
  e.to_styling();
  e.tap("Editor/Styling/ColourHeader");
  e.node("Editor/RewardPanel").set_active(true);
  e.press_back();
  EXPECT_FALSE(e.shown("Editor/RewardPanel"));
  EXPECT_TRUE(e.flow().colorstate);
  e.press_back();
  EXPECT_FALSE(e.flow().colorstate);
  EXPECT_EQ(Backevent::STATUS, Backevent::FONTCREATION);
}

TEST(EditorBackKey, TheCardOfSizesClosesFirstAndTheNextPressLeavesTheFinishStep) {
  BackKeyEditor e;
  e.to_finish();
  e.tap("Editor/Finish/Sizes");
  e.frames(1);
  ASSERT_TRUE(e.shown("Editor/Sizes"));
  e.press_back();
  EXPECT_FALSE(e.shown("Editor/Sizes"));
  EXPECT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  e.press_back();
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
}

// A drop-down left open where no one sees it (the logo step after going back, the finish step
// that hides the styling panel) is not in front: the key does what the panel state says.
TEST(EditorBackKey, ADropDownOutOfViewDoesNotTakeTheKey) {
  for (bool finish : {false, true}) {
    SCOPED_TRACE(finish ? "finish step" : "logo step");
    BackKeyEditor e;
    e.to_styling();
    e.tap("Editor/Styling/ColourHeader");
    if (finish) {
      e.tap("Editor/TopBar/Next");
      e.frames(32);
      e.close_advert();
    } else {
      e.tap("Editor/TopBar/Back");
      e.frames(32);
    }
    ASSERT_TRUE(e.flow().colorstate);
    const std::string code = std::to_string(Backevent::STATUS);
    const std::size_t lines = e.engine.log().size();
    e.press_back();
    bool logged = false;
    for (const LogLine& l : e.engine.log().lines_since(lines)) logged |= l.text == code;
    EXPECT_TRUE(logged) << "the key acted on the panel state " << code;
    EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  }
}

}  // namespace
}  // namespace brenvale
