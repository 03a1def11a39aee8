// The gallery and the back key on the editor screen as designed, driven as a finger and the
// back key would: a real album of PNG files, the real preferences store and share sheet.
#include <gtest/gtest.h>

#include "gallery/MyCreationManager.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"
#include "support/DesignedEditor.hpp"
#include "support/GalleryFolders.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

// The folder comes first, for the editor's data folder and album are in it.
struct GalleryFolder {
  TempDir dir;
};

struct EditorGalleryTest : ::testing::Test, GalleryFolder, test_support::DesignedEditor {
  EditorGalleryTest()
      : DesignedEditor(Options{.data_dir = (dir / "data").string(), .provide = [this](Engine& e) {
                                 test_support::provide_gallery_services(e, dir.path());
                                 e.service<ShareSheet>()->set_automatic_choice(
                                     ShareChoice::Clipboard);
                               }}) {
    frames(38);  // 40 in all: the logo panel has risen into place
  }

  fs::path album = test_support::album_below(dir.path());

  void press_back() {
    engine.post_input({InputEvent::Kind::Back});
    frames(1);
  }
  void save_picture(const std::string& name, Color32 colour) {
    fs::path file = test_support::write_picture(album, name, colour, 8, 8);
    engine.service<Preferences>()->set_string("path", file.string());
  }
  bool shown(const std::string& path) { return node(path).live(); }
  Vec2 at(const std::string& path) { return node(path).rect().anchored_position(); }
};

TEST_F(EditorGalleryTest, MyLogosOpensTheSavedLogosAndShareSendsTheChosenOne) {
  save_picture("Logo.jpg", {200, 0, 0, 255});
  save_picture("Logo 1.jpg", {0, 0, 200, 255});
  tap("Editor/LogoPanel/MyCreations");
  EXPECT_TRUE(shown("Editor/GalleryLoading"));
  frames(4);
  EXPECT_FALSE(shown("Editor/GalleryLoading"));
  ASSERT_TRUE(shown("Editor/Gallery"));
  EXPECT_EQ(Backevent::STATUS, Backevent::MYCREATION);
  Node& content = node("Editor/Gallery/Tiles/Scroll/Content");
  ASSERT_EQ(content.child_count(), 2u);
  tap("Editor/Gallery/Tiles/Scroll/Content/Tile2");
  TexturePtr second = content.child(1)->get_component<RawImageView>()->texture();
  EXPECT_EQ(node("Editor/Gallery/Show/Picture").get_component<RawImageView>()->texture(), second);
  tap("Editor/Gallery/Share");
  const auto& requests = engine.service<ShareSheet>()->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].files, std::vector<std::string>{(album / second->name).string()});
}

TEST_F(EditorGalleryTest, TheBackKeyAndTheGallerysBackButtonBothCloseIt) {
  save_picture("Logo.jpg", {200, 0, 0, 255});
  for (bool key : {true, false}) {
    tap("Editor/LogoPanel/MyCreations");
    frames(3);
    ASSERT_TRUE(shown("Editor/Gallery")) << key;
    if (key)
      press_back();
    else
      tap("Editor/Gallery/Back");
    EXPECT_FALSE(shown("Editor/Gallery")) << key;
    EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL) << key;
    EXPECT_TRUE(engine.log().contains("1")) << key;
  }
}

TEST_F(EditorGalleryTest, NothingSavedShowsTheNoticeAndTheGalleryStaysClosed) {
  tap("Editor/LogoPanel/MyCreations");
  EXPECT_TRUE(shown("Editor/NothingSaved"));
  frames(130);
  EXPECT_FALSE(shown("Editor/NothingSaved"));
  EXPECT_FALSE(shown("Editor/Gallery"));
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
}

// The design's back-key button in the logo step: the prompts over the step close.
TEST_F(EditorGalleryTest, InTheLogoStepTheBackKeyClosesTheRatePromptAndTheRewardOffer) {
  for (const char* prompt : {"Editor/RatePanel", "Editor/RewardPanel"}) {
    node(prompt).set_active(true);
    press_back();
    EXPECT_FALSE(shown(prompt)) << prompt;
    EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  }
}

TEST_F(EditorGalleryTest, FromTheFinishStepTheBackKeyReturnsToTheLogoStepWithItsControls) {
  tap("Editor/TopBar/Next");
  frames(32);
  tap("Editor/TopBar/Next");
  frames(32);
  ASSERT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  ASSERT_FALSE(shown("Editor/TopBar/Next"));
  press_back();
  frames(32);
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_EQ(at("Editor/LogoPanel"), AnimationManager::kLogoShown);
  EXPECT_EQ(at("Editor/Finish"), AnimationManager::kFinishAway);
  EXPECT_EQ(at("Editor/Styling"), AnimationManager::kStylingAway);
  for (const char* control : {"Editor/TopBar/Next", "Editor/TextPanel", "Editor/Gestures"})
    EXPECT_TRUE(shown(control)) << control;
  EXPECT_FALSE(shown("Editor/TopBar/Back"));
}

// The built-in emblems raise the list with no panel state of their own: the logo step's
// button lowers them.
TEST_F(EditorGalleryTest, WithTheBuiltInEmblemsRaisedTheBackKeyLowersThem) {
  tap("Editor/LogoPanel/Categories/Scroll/Content/Builtin");
  frames(32);
  ASSERT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  ASSERT_EQ(at("Editor/LogoPanel"), AnimationManager::kLogoRaised);
  press_back();
  frames(32);
  EXPECT_EQ(at("Editor/LogoPanel"), AnimationManager::kLogoLowered);
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
}

}  // namespace
}  // namespace brenvale
