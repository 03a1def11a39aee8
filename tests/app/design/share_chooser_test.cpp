// The window's share chooser takes the back key while a share waits for it, as a phone's own
// share sheet does: the app behind it never sees that press.
#include "app/design/ShareChooser.hpp"

#include <gtest/gtest.h>

#include "app/design/SystemLayer.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "support/ShareTargets.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

struct ShareChooserTest : ::testing::Test {
  TempDir dir;
  Engine engine{EngineOptions{.width = 540, .height = 960}};
  std::shared_ptr<ShareSheet> sheet = std::make_shared<ShareSheet>(
      engine.ui_queue(), engine.log(), test_support::working_share_targets());

  void SetUp() override {
    engine.provide(sheet);
    SystemLayer::build(engine);
    engine.frame();
  }
  bool back_reaches_the_app() {
    engine.post_input({InputEvent::Kind::Back});
    engine.frame();
    return engine.back_key_down();
  }
};

TEST_F(ShareChooserTest, TheBackKeyClosesAWaitingShareAndGoesNoFurther) {
  sheet->share({.text = "a logo"});
  engine.frame();
  ASSERT_NE(sheet->pending(), nullptr);
  EXPECT_FALSE(back_reaches_the_app());
  EXPECT_EQ(sheet->pending(), nullptr);
  ASSERT_EQ(sheet->requests().size(), 1u);
  EXPECT_EQ(sheet->requests()[0].choice, ShareChoice::Cancel);
  // With nothing waiting, the next press is the app's.
  EXPECT_TRUE(back_reaches_the_app());
}

TEST_F(ShareChooserTest, WithNoShareWaitingTheBackKeyIsTheApps) {
  EXPECT_TRUE(back_reaches_the_app());
  EXPECT_TRUE(sheet->requests().empty());
}

}  // namespace
}  // namespace brenvale
