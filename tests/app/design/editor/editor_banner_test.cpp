// The editor screen leaves the adverts room: the centre banner in the logo step's slot, the
// bottom banner under the later steps, each over no control a person needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "app/shell/App.hpp"
#include "app/shell/Settings.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/adsdk/AppOpenAdService.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"
#include "platform/services/media/ImageFileLoader.hpp"

namespace brenvale {
namespace {

bool overlap(Rect a, Rect b) {
  return a.x < b.x_max() && b.x < a.x_max() && a.y < b.y_max() && b.y < a.y_max();
}

struct EditorBannerTest : ::testing::Test {
  Engine engine{EngineOptions{.width = 540, .height = 960}};
  std::shared_ptr<SimulatedAdNetwork> network = std::make_shared<SimulatedAdNetwork>();

  void SetUp() override {
    AdsManager::reset_statics();
    engine.provide<AdSdk>(network);
    engine.provide(network);  // the overlay draws what it shows
    engine.provide(std::make_shared<ImageFileLoader>(engine.log()));  // the built-in emblems
    engine.provide(std::make_shared<AppOpenAdService>(*network, "app-open"));
    engine.add_poller<SimulatedAdNetwork>(
        network, [this](SimulatedAdNetwork& n) { n.poll(engine.clock().time()); });
    GestureHost::install(engine);
    Settings settings;
    settings.ad_unit_centre_banner = "centre";
    settings.ad_unit_bottom_banner = "bottom";
    App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets", settings);
    frames(90);  // the panels slide in and the first banner fills
  }
  void TearDown() override { AdsManager::reset_statics(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  Rect rect(const std::string& path) {
    Node* n = engine.find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->rect().screen_rect() : Rect{};
  }
  void tap(const std::string& path) {
    Vec2 c = rect(path).center();
    GestureScript::play(
        engine, {{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
  }
  // Taps, then lets the panels slide and the next banner fill.
  void step(const std::string& path) {
    tap(path);
    frames(90);
  }
  // The one banner the network shows and where the overlay draws it.
  std::pair<BannerPosition, Rect> banner() {
    auto shown = network->banners();
    EXPECT_EQ(shown.size(), 1u);
    Rect at;
    int drawn = 0;
    Node* ads = engine.find("System/Ads");
    for (std::size_t i = 0; ads && i < ads->child_count(); ++i) {
      Node* b = ads->child(i);
      if (b->name().rfind("Banner", 0) == 0 && b->live()) at = b->rect().screen_rect(), ++drawn;
    }
    EXPECT_EQ(drawn, 1);
    return {shown.empty() ? BannerPosition::Bottom : shown[0].position, at};
  }
  void expect_clear_of(Rect ad, const std::vector<std::string>& controls) {
    for (const auto& c : controls) EXPECT_FALSE(overlap(ad, rect(c))) << c;
  }
  void expect_centre_in_its_slot() {
    auto [where, ad] = banner();
    ASSERT_EQ(where, BannerPosition::Center);
    EXPECT_NEAR(ad.width, 450, 2);  // 300 x 250 dp
    EXPECT_NEAR(ad.height, 375, 2);
    Vec2 slot = rect("Editor/Banners/Centre").center();
    EXPECT_NEAR(ad.center().x, slot.x, 0.5f);
    EXPECT_NEAR(ad.center().y, slot.y, 0.5f);
    expect_clear_of(ad, {"Editor/Box", "Editor/TextPanel/Entry", "Editor/TextPanel/Apply",
                         "Editor/Gestures", "Editor/LogoPanel/Categories", "Editor/TopBar"});
  }
};

TEST_F(EditorBannerTest, TheCentreBannerSitsInTheLogoStepsSlotClearOfTheControls) {
  expect_centre_in_its_slot();
}

// A taller phone letterboxes the design: the medium rectangle is still 300 x 250 dp of a
// phone as wide as the design, so it still fits its slot.
TEST_F(EditorBannerTest, OnATallerPhoneTheCentreBannerStillFitsItsSlot) {
  engine.set_screen_size(540, 1170);
  frames(2);
  expect_centre_in_its_slot();
}

TEST_F(EditorBannerTest, TheLaterStepsShowTheBottomBannerUnderNoControl) {
  step("Editor/TopBar/Next");
  auto [where, ad] = banner();
  ASSERT_EQ(where, BannerPosition::Bottom);
  EXPECT_NEAR(ad.width, 540, 1);
  EXPECT_NEAR(ad.y, 0, 0.5f);
  expect_clear_of(ad, {"Editor/Styling", "Editor/TextPanel", "Editor/Gestures"});
  // Each drop-down, open, ends above the banner.
  for (const char* tab : {"ColourHeader", "WarpHeader", "LayoutHeader"}) {
    step(std::string("Editor/Styling/") + tab);
    expect_clear_of(
        ad, {"Editor/Styling/ColourDrop", "Editor/Styling/WarpDrop", "Editor/Styling/LayoutDrop"});
  }
  step("Editor/Styling/LayoutHeader");
  step("Editor/TopBar/Next");
  while (network->fullscreen()) {  // the interstitial of the finish step
    network->close_fullscreen();
    frames(1);
  }
  frames(2);
  auto [still, finish_ad] = banner();
  EXPECT_EQ(still, BannerPosition::Bottom);
  expect_clear_of(finish_ad, {"Editor/Finish", "Editor/Finish/Save", "Editor/Finish/Share"});
}

TEST_F(EditorBannerTest, BackBringsTheCentreBannerBack) {
  step("Editor/TopBar/Next");
  step("Editor/TopBar/Back");
  expect_centre_in_its_slot();
}

// The raised emblem grid fills the screen where the slot was; lowered, the slot is back.
TEST_F(EditorBannerTest, TheRaisedEmblemGridTakesTheBottomBanner) {
  step("Editor/LogoPanel/Categories/Scroll/Content/Builtin");
  auto [where, ad] = banner();
  ASSERT_EQ(where, BannerPosition::Bottom);
  step("Editor/LogoPanel/Assets/Scroll/Content/Asset1");
  expect_centre_in_its_slot();
}

// A wide window shows the design as a phone-wide column; the bottom banner spans that column
// (a phone's banner, not a tablet's taller one) and stays clear of the open layout drop-down.
TEST_F(EditorBannerTest, OnAWideWindowTheBottomBannerSpansTheAppsColumn) {
  engine.set_screen_size(1600, 900);
  step("Editor/TopBar/Next");
  step("Editor/Styling/LayoutHeader");
  auto [where, ad] = banner();
  ASSERT_EQ(where, BannerPosition::Bottom);
  EXPECT_NEAR(ad.width, rect("Editor").width, 1);
  EXPECT_NEAR(ad.center().x, 800, 1);
  expect_clear_of(ad, {"Editor/Styling/LayoutDrop", "Editor/Styling/LayoutDrop/Presets/Page1",
                       "Editor/Styling/LayoutDrop/Presets/Page2"});
}

// The rate prompt and the reward offer take the middle of the screen: while one is open the
// bottom banner shows, clear of its buttons, and the centre banner comes back when it closes.
TEST_F(EditorBannerTest, AnOpenPromptTakesTheCentreBannersPlace) {
  for (const char* prompt : {"Editor/RatePanel", "Editor/RewardPanel"}) {
    engine.find(prompt)->set_active(true);
    frames(90);
    auto [where, ad] = banner();
    EXPECT_EQ(where, BannerPosition::Bottom) << prompt;
    expect_clear_of(ad,
                    {std::string(prompt) + "/Card/Action", std::string(prompt) + "/Card/Close"});
    engine.find(prompt)->set_active(false);
    frames(90);
    expect_centre_in_its_slot();
  }
}

}  // namespace
}  // namespace brenvale
