// The editor as the app starts it (the embedded asset server with the sample catalog, a real
// preferences file, the simulated advert network), driven through the headless driver: a
// category beyond the visible part of its row, and the layouts locked behind an advert.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "app/design/editor/LockedLayouts.hpp"
#include "app/shell/App.hpp"
#include "app/shell/Folders.hpp"
#include "app/shell/Settings.hpp"
#include "catalog/AssetManager.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/host/HeadlessDriver.hpp"
#include "platform/services/adsdk/FullScreenAd.hpp"
#include "platform/services/data/Preferences.hpp"
#include "screens/Backevent.hpp"
#include "server/AssetServer.hpp"
#include "support/FramesUntil.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

constexpr const char* kCategories = "Editor/LogoPanel/Categories/Scroll/Content/";
constexpr const char* kRoyal = "Editor/Styling/LayoutDrop/Presets/Scroll/Pack2/Royal";
constexpr const char* kCrown = "Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Crown";

struct EditorWithServices : ::testing::Test {
  TempDir dir;
  Folders folders{dir / "data", dir / "pictures"};
  std::unique_ptr<Engine> engine;
  std::unique_ptr<AssetServer> server;

  EditorWithServices() { EXPECT_EQ(folders.create_data_dir().error(), ""); }
  ~EditorWithServices() override { stop(); }

  // Starts the app, again after a stop as a restart: the same folders, a fresh engine.
  void start() {
    stop();
    engine = std::make_unique<Engine>(
        EngineOptions{.width = 540, .height = 960, .data_dir = (dir / "data").string()});
    GestureHost::install(*engine);
    Settings settings;
    server = App::set_up(*engine, settings, folders, BRENVALE_SOURCE_DIR "/assets",
                         AppServices::Mode::Headless);
    ASSERT_TRUE(App::reach_editor(*engine));
    engine->frame();  // the editor's components start
  }
  void stop() {
    engine.reset();
    server.reset();
  }
  bool frames_until(const std::function<bool()>& done) {
    return test_support::frames_until(*engine, done);
  }
  // Runs a driver script; its error output, empty when it ran through.
  std::string drive(const std::string& script) {
    Result<nlohmann::json> steps = HeadlessDriver::parse(script);
    if (!steps) return steps.error();
    std::ostringstream out, err;
    HeadlessDriver(*steps, out, err).run(*engine);
    return err.str();
  }
  Node* find(const std::string& path) { return engine->find(path); }
  bool category_ready(const std::string& name) {
    Node* n = find(kCategories + name);
    return n && n->get_component<Button>()->listener_count() == 2;
  }
  bool in_row(const std::string& name) {
    Rect row = find("Editor/LogoPanel/Categories/Scroll")->rect().screen_rect();
    return row.contains(find(kCategories + name)->rect().screen_rect().center());
  }
  bool reward_offered() { return find("Editor/RewardPanel")->active_self(); }
  std::string layout_applied() {
    return find("Editor/Styling/LayoutHeader/Mode")->get_component<TextView>()->text();
  }
  int preference(const std::string& key) { return engine->service<Preferences>()->get_int(key, 0); }
};

TEST_F(EditorWithServices, ATapOnACategoryBeyondTheRowScrollsItIntoViewAndOpensIt) {
  start();
  ASSERT_TRUE(frames_until([&] { return category_ready("Ninjas"); }));
  EXPECT_EQ(drive(R"([{"seconds": 0.6}])"), "");  // the logo step's panel has risen
  ASSERT_FALSE(in_row("Ninjas"));                 // the last of twelve; the row shows about six
  EXPECT_EQ(drive(R"([{"tap": "Editor/LogoPanel/Categories/Scroll/Content/Ninjas"}])"), "");
  EXPECT_TRUE(in_row("Ninjas"));
  EXPECT_EQ(AssetManager::TMPCAT.get(), find(std::string(kCategories) + "Ninjas"));
  EXPECT_EQ(Backevent::STATUS, Backevent::CATEGORYOPENNED);
  EXPECT_FALSE(in_row("Builtin"));
}

// The built-in emblems are decoded only once their category is listed: an editor that never
// lists it (every `brenvale make` but a built-in emblem's) holds none of their pixels, and the
// dump names them all the same.
TEST_F(EditorWithServices, TheBuiltInEmblemsAreDecodedWhenTheirCategoryIsFirstListed) {
  start();
  ASSERT_TRUE(frames_until([&] { return category_ready("Builtin"); }));
  AssetManager& catalog = *AssetManager::instance;
  auto dumped = [&] {
    nlohmann::json d;
    catalog.dump(d);
    return d;
  };
  const nlohmann::json names = {"emblem1.png", "emblem2.png", "emblem3.png", "emblem4.png",
                                "emblem5.png", "emblem6.png", "emblem7.png", "emblem8.png"};
  EXPECT_EQ(dumped()["randoms_decoded"], 0);
  EXPECT_EQ(dumped()["randoms"], names);
  EXPECT_EQ(
      drive(R"([{"seconds": 0.6}, {"tap": "Editor/LogoPanel/Categories/Scroll/Content/Builtin"}])"),
      "");
  EXPECT_EQ(dumped()["randoms_decoded"], 8);
  EXPECT_EQ(dumped()["randoms"], names);
  std::vector<std::string> shown;
  catalog.assettransform->for_each_child([&](Node& button) {
    if (auto* view = button.get_component<RawImageView>(); view && view->texture())
      shown.push_back(view->texture()->name);
  });
  EXPECT_EQ(nlohmann::json(shown), names);
  // Listed again, the same pictures: nothing is decoded twice.
  const TexturePtr third = catalog.randoms[2]->texture;
  catalog.spawnrandom();
  EXPECT_EQ(dumped()["randoms_decoded"], 8);
  EXPECT_EQ(catalog.randoms[2]->texture, third);
}

// The name sits under the icon, inside the row, after the two children the catalog finds by
// their places (the lock overlay and the chosen mark).
TEST_F(EditorWithServices, EachCategoryButtonShowsItsNameUnderItsIcon) {
  start();
  ASSERT_TRUE(frames_until([&] { return category_ready("Ninjas"); }));
  engine->frame();
  const Rect row = find("Editor/LogoPanel/Categories/Scroll")->rect().screen_rect();
  std::vector<std::string> captions;
  find("Editor/LogoPanel/Categories/Scroll/Content")->for_each_child([&](Node& button) {
    Node* caption = button.child(2);
    ASSERT_NE(caption, nullptr) << button.name();
    EXPECT_EQ(caption->name(), "Caption") << button.name();
    captions.push_back(caption->get_component<TextView>()->text());
    const Rect b = button.rect().screen_rect(), c = caption->rect().screen_rect();
    EXPECT_LE(c.y_max(), b.y + 1) << button.name();
    EXPECT_NEAR(c.center().x, b.center().x, 0.5f) << button.name();
    EXPECT_GE(c.y, row.y - 0.5f) << button.name();
  });
  EXPECT_EQ(captions, (std::vector<std::string>{"Mascots", "Wolves", "Dragons", "Skulls", "Knights",
                                                "Beasts", "Weapons", "Crowns", "Shields", "Sports",
                                                "Retro", "Ninjas"}));
}

TEST_F(EditorWithServices, ALockedLayoutIsOfferedAndItsRewardUnlocksItForGood) {
  start();
  const std::string key = std::string("Royal (Node)") + LockedLayouts::kCardSprite + " (Sprite)";
  ASSERT_NE(find(std::string(kCrown) + "/LockButton"), nullptr);
  // Royal's lock is decided when its page first shows.
  EXPECT_EQ(drive(R"([{"tap": "Editor/TopBar/Next"}, {"seconds": 0.6},
                      {"tap": "Editor/Styling/LayoutHeader"}, {"seconds": 0.3},
                      {"tap": "Editor/Styling/LayoutDrop/Presets/Page2"}, {"frames": 2}])"),
            "");
  ASSERT_NE(find(std::string(kRoyal) + "/LockButton"), nullptr);
  EXPECT_EQ(drive(R"([{"tap": "Editor/Styling/LayoutDrop/Presets/Scroll/Pack2/Royal"}])"), "");
  EXPECT_TRUE(reward_offered());
  EXPECT_NE(layout_applied(), "Royal");  // the lock took the tap
  EXPECT_EQ(Uimanager::rewardedKey, key);

  ASSERT_TRUE(frames_until([&] { return AdsManager::instance->rewardedAd->is_loaded(); }));
  EXPECT_EQ(drive(R"([{"tap": "Editor/RewardPanel/Card/Action"}])"), "");
  ASSERT_TRUE(frames_until([&] { return !reward_offered(); }));
  EXPECT_EQ(preference(key), 1);
  engine->frame();
  EXPECT_EQ(find(std::string(kRoyal) + "/LockButton"), nullptr);
  EXPECT_EQ(drive(R"([{"tap": "Editor/Styling/LayoutDrop/Presets/Scroll/Pack2/Royal"}])"), "");
  EXPECT_EQ(layout_applied(), "Royal");

  // After a restart, read from the preferences file: Royal is free, Crown still locked.
  start();
  find("Editor/Styling/LayoutDrop/Presets/Page2")->get_component<Button>()->click();
  engine->frame();
  ASSERT_TRUE(find(kRoyal)->live());
  EXPECT_EQ(find(std::string(kRoyal) + "/LockButton"), nullptr);
  EXPECT_NE(find(std::string(kCrown) + "/LockButton"), nullptr);
  EXPECT_EQ(preference(key), 1);
}

}  // namespace
}  // namespace brenvale
