// The promotion banner in the editor as the app runs it, against the embedded asset server
// and its sample promotion document: hidden in the first two steps, shown above the finish
// panel's buttons in the last one, and a tap opens one of the sample's links.
#include "app/design/editor/PromotionCard.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/App.hpp"
#include "app/shell/Folders.hpp"
#include "app/shell/Settings.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/services/system/LinkOpener.hpp"
#include "server/AssetServer.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using Lines = std::vector<std::string>;

struct PromotionInEditor : ::testing::Test {
  TempDir dir;
  Settings settings = [] {
    Settings s;
    s.ads_fill = 0;  // no interstitial over the finish step
    return s;
  }();
  Engine engine{EngineOptions{.width = 540, .height = 960, .data_dir = (dir / "data").string()}};
  std::unique_ptr<AssetServer> server;
  std::vector<Lines> launched;

  void SetUp() override {
    Folders folders(dir / "data", dir / "pictures");
    ASSERT_EQ(folders.create_data_dir().error(), "");
    server = App::set_up(engine, settings, folders, BRENVALE_SOURCE_DIR "/assets",
                         AppServices::Mode::Headless);
    engine.provide(std::make_shared<LinkOpener>(engine.log(), [this](const Lines& argv) {
      launched.push_back(argv);
      return Result<void>{};
    }));
    ASSERT_TRUE(App::reach_editor(engine));
  }
  Node& node(const std::string& path) {
    Node* n = engine.find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  // Frames until cond holds, with the transfers on real time (a 10 s guard, not a timing).
  bool frames_until(const std::function<bool()>& cond) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine.frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  void next() {
    node("Editor/TopBar/Next").get_component<Button>()->click();
    frames(40);
  }
};

TEST_F(PromotionInEditor, ShowsOnlyInTheFinishStepAboveItsButtons) {
  Node& picture = node("Editor/Promotion/Card/Picture");
  ASSERT_TRUE(frames_until([&] { return picture.active_self(); }));
  EXPECT_FALSE(node("Editor/Promotion/Card").live());
  next();
  EXPECT_FALSE(node("Editor/Promotion/Card").live());
  next();
  ASSERT_TRUE(node("Editor/Promotion/Card").live());
  // The sample's banners are 4:1, drawn whole inside the card, above SAVE and SHARE and
  // below the text row, inside the design.
  Rect card = node("Editor/Promotion/Card").rect().screen_rect();
  Rect save = node("Editor/Finish/Save").rect().screen_rect();
  Rect text_row = node("Editor/TextPanel").rect().screen_rect();
  Rect design = node("Editor").rect().screen_rect();
  EXPECT_GT(card.y, save.y_max());
  EXPECT_LT(card.y_max(), text_row.y);
  EXPECT_GE(card.x, design.x);
  EXPECT_LE(card.x_max(), design.x_max());
  const SpritePtr sprite = picture.get_component<ImageView>()->sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect.width, 4 * sprite->rect.height);

  node("Editor/TopBar/Back").get_component<Button>()->click();
  frames(2);
  EXPECT_FALSE(node("Editor/Promotion/Card").live());
}

TEST_F(PromotionInEditor, ATapOnTheBannerOpensTheChosenPromotion) {
  Node& picture = node("Editor/Promotion/Card/Picture");
  ASSERT_TRUE(frames_until([&] { return picture.active_self(); }));
  picture.get_component<Button>()->click();
  ASSERT_EQ(launched.size(), 1u);
  ASSERT_EQ(launched[0].size(), 2u);
  EXPECT_TRUE(launched[0][1].starts_with("https://brenvale.example/promo/")) << launched[0][1];
}

}  // namespace
}  // namespace brenvale
