// The gallery and the back key on the editor screen as designed, driven as a finger and the
// back key would: a real album of PNG files, the real preferences store and share sheet.
#include <gtest/gtest.h>

#include "gallery/MyCreationManager.hpp"
#include "platform/engine/text/TextLayout.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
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

// Each tile names its file, and the ring marks the tile shown large: the first at opening,
// then the one tapped last, also after the gallery is opened again.
TEST_F(EditorGalleryTest, EachTileNamesItsFileAndTheRingFollowsTheTappedTile) {
  for (const char* name : {"Logo.png", "Logo 3x.jpg", "Logo 1.jpg"})
    save_picture(name, {200, 0, 0, 255});
  std::vector<std::string> files;  // in the order the file system lists them, as the tiles are
  for (const auto& entry : fs::directory_iterator(album)) files.push_back(entry.path().string());
  auto tile = [this](std::size_t i) {
    return "Editor/Gallery/Tiles/Scroll/Content/Tile" + std::to_string(i + 1);
  };
  auto ringed = [&] {
    std::vector<bool> out;
    for (std::size_t i = 0; i < files.size(); ++i)
      out.push_back(shown(tile(i) + "/" + MyCreationManager::kChosenMark));
    return out;
  };
  for (int opening = 0; opening < 2; ++opening) {
    tap("Editor/LogoPanel/MyCreations");
    frames(5);
    ASSERT_TRUE(shown("Editor/Gallery"));
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string name = fs::path(files[i]).filename().string();
      EXPECT_EQ(
          node(tile(i) + "/" + MyCreationManager::kFileName).get_component<TextView>()->text(),
          name);
    }
    EXPECT_EQ(ringed(), (std::vector<bool>{true, false, false})) << opening;
    for (std::size_t chosen : {2u, 1u}) {
      tap(tile(chosen));
      std::vector<bool> expected(files.size(), false);
      expected[chosen] = true;
      EXPECT_EQ(ringed(), expected) << chosen;
      EXPECT_EQ(MyCreationManager::lastfilepath, files[chosen]);
    }
    press_back();
  }
}

// The names as the tiles draw them: a usual name whole, a long one cut in the middle.
TEST_F(EditorGalleryTest, ATileDrawsAUsualNameWholeAndALongOneCutToFit) {
  save_picture("Logo 3x 12.jpg", {200, 0, 0, 255});
  save_picture("A very long name for a logo of the club 7.png", {0, 0, 200, 255});
  tap("Editor/LogoPanel/MyCreations");
  frames(4);
  for (int i = 1; i <= 2; ++i) {
    TextView& view = *node("Editor/Gallery/Tiles/Scroll/Content/Tile" + std::to_string(i) + "/" +
                           MyCreationManager::kFileName)
                          .get_component<TextView>();
    const float width = view.rect().rect().width;
    const ShapedText whole = shape_text(view.font(), view.text());
    const std::string drawn = elide_middle(whole, view.font_size(), width);
    EXPECT_LE(widest_line(shape_text(view.font(), drawn), view.font_size()), width) << drawn;
    if (view.text() == "Logo 3x 12.jpg") {
      EXPECT_EQ(drawn, view.text());
      continue;
    }
    const std::size_t cut = drawn.find("\u2026");
    ASSERT_NE(cut, std::string::npos) << drawn;
    EXPECT_TRUE(view.text().starts_with(drawn.substr(0, cut))) << drawn;
    EXPECT_TRUE(view.text().ends_with(drawn.substr(cut + 3))) << drawn;
    EXPECT_TRUE(drawn.ends_with(" 7.png")) << drawn;
  }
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
