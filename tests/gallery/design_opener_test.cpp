// Logos opened again, on the editor screen as designed with the real gallery saver, kept
// designs and trash in a test's folder: EDIT of a saved logo, a PNG logo dropped into a fresh
// data folder, hostile design chunks, and DELETE into the freedesktop trash.
#include "gallery/DesignOpener.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "app/design/editor/EditorControls.hpp"
#include "gallery/MyCreationManager.hpp"
#include "history/EditHistory.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/media/PngTextChunks.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/Backevent.hpp"
#include "support/DesignedEditor.hpp"
#include "support/GalleryFolders.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

struct Folder {
  TempDir dir;
};

// An editor whose data folder, album and trash lie below its own test folder.
struct Editor : Folder, test_support::DesignedEditor {
  Editor()
      : DesignedEditor(Options{.data_dir = (dir / "data").string(), .provide = [this](Engine& e) {
                                 test_support::provide_gallery_services(e, dir.path());
                               }}) {
    frames(38);
  }

  fs::path album() { return test_support::album_below(dir.path()); }
  // The capture area as the save takes it.
  TexturePtr capture() {
    TexturePtr picture;
    Uimanager::instance->capture([&](TexturePtr p) { picture = std::move(p); });
    frames(1);
    EXPECT_TRUE(picture);
    return picture;
  }
  // Saves as SAVE does, and waits for the file and its design.
  // The saved feedback and the rate prompt of the first save go before the next capture.
  void save() {
    click("Editor/Finish/Save");
    frames(1);
    engine.service<GallerySaver>()->wait_idle();
    frames(300);
    if (node("Editor/RatePanel").live()) click("Editor/RatePanel/Card/Close");
    frames(2);
  }
  void settle() { frames(40); }
  EditHistory& history() { return *node("Editor/History").get_component<EditHistory>(); }
  DesignOpener& opener() { return *node("Editor/MyCreations").get_component<DesignOpener>(); }
  void open_gallery() {
    tap("Editor/LogoPanel/MyCreations");
    frames(6);
    ASSERT_TRUE(node("Editor/Gallery").live());
  }
  void drop(const fs::path& file) {
    engine.post_input({InputEvent::Kind::Drop, 0, {}, file.string()});
    frames(1);
    settle();
  }
  bool logged(const std::string& part) {
    for (const LogLine& l : engine.log().lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

bool same_pixels(const Texture& a, const Texture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      Color32 p = a.pixel(x, y), q = b.pixel(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
    }
  return true;
}

TexturePtr solid(int side, Color32 c) {
  auto t = std::make_shared<Texture>(side, side, PixelFormat::RGBA32);
  t->fill(c);
  return t;
}

// A first design of every kind of field, then everything changed.
void design_one(EditorControls& c) {
  ASSERT_EQ(c.set_text("Night Wolves").error(), "");
  ASSERT_EQ(c.choose_font_named("Lobster").error(), "");
  ASSERT_EQ(c.apply_preset("Blaze").error(), "");
  c.gradient({1, 0.8f, 0, 1}, {1, 0.2f, 0, 1});
  ASSERT_EQ(c.slide(EditorControls::kBend, 12).error(), "");
  c.set_emblem(solid(64, {30, 160, 90, 255}));
}
void design_two(EditorControls& c) {
  ASSERT_EQ(c.set_text("Frost Giants").error(), "");
  ASSERT_EQ(c.choose_font_named("Comfortaa").error(), "");
  ASSERT_EQ(c.apply_preset("Frost").error(), "");
  c.one_colour({0.2f, 0.4f, 1, 1});
  c.set_warp_mode(false);
  ASSERT_EQ(c.slide(EditorControls::kWidth, 1.6f).error(), "");
  c.set_emblem(solid(64, {200, 20, 200, 255}));
}

TEST(DesignOpener, EditBringsTheSavedDesignBackExactlyAsOneUndoStep) {
  Editor e;
  EditorControls controls(e.engine);
  design_one(controls);
  e.settle();
  TexturePtr first = e.capture();
  e.save();
  ASSERT_TRUE(fs::exists(e.dir / "data" / "designs" / "Logo.jpg.json"));

  design_two(controls);
  e.settle();
  TexturePtr second = e.capture();
  ASSERT_FALSE(same_pixels(*first, *second));
  const std::size_t steps = e.history().history().undo_count();

  e.open_gallery();
  e.click("Editor/Gallery/Edit");
  e.settle();
  EXPECT_FALSE(e.node("Editor/Gallery").live());
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_TRUE(same_pixels(*first, *e.capture()));
  EXPECT_EQ(e.history().history().undo_count(), steps + 1);

  // The one step takes the design back to the second; the emblem is no part of the steps.
  e.history().undo();
  e.settle();
  EXPECT_EQ(e.node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>()->text(),
            "FROST GIANTS");
}

TEST(DesignOpener, APngLogoDroppedIntoAFreshDataFolderOpensAsItsDesign) {
  TempDir elsewhere;
  const fs::path png = elsewhere / "shared.png";
  TexturePtr first;
  {
    Editor e;
    EditorControls controls(e.engine);
    design_one(controls);
    e.settle();
    first = e.capture();
    e.engine.service<GallerySaver>()->save(first, "A Brenvale", "Logo.png", nullptr);
    e.engine.service<GallerySaver>()->wait_idle();
    fs::copy_file(e.album() / "Logo.png", png);
  }
  Editor fresh;
  fresh.drop(png);
  EXPECT_TRUE(fresh.logged("opens as its design"));
  EXPECT_TRUE(same_pixels(*first, *fresh.capture()));
}

TEST(DesignOpener, APictureWithoutADesignOpensAsTheEmblem) {
  Editor e;
  fs::path file =
      test_support::write_picture(e.dir.path(), "photo.png", {10, 200, 30, 255}, 16, 16);
  const std::size_t steps = e.history().history().undo_count();
  e.drop(file);
  auto* logo = e.node("Editor/Box/Logo").get_component<RawImageView>();
  ASSERT_TRUE(logo->texture());
  EXPECT_EQ(logo->texture()->width(), 16);
  EXPECT_EQ(logo->texture()->pixel(3, 3).g, 200);
  EXPECT_EQ(e.history().history().undo_count(), steps);
}

// The documents a chunk may hold, each refused with its reason while the picture still opens
// as the emblem and the design stays as it was.
TEST(DesignOpener, AHostileDesignChunkIsRefusedAndThePictureOpensAsTheEmblem) {
  const std::string bomb_text(KeptDesigns::kMaxBytes + 1, ' ');
  const struct {
    const char* what;
    std::string document;
    const char* why;
  } cases[] = {
      {"too large", bomb_text, "larger than"},
      {"not JSON", "{\"brenvale_design\": 1, \"design\": ", "not JSON"},
      {"no version", R"({"design": {}})", "not a kept design"},
      {"design not an object", R"({"brenvale_design": 1, "design": [1]})", "not an object"},
      {"wrong types", R"({"brenvale_design": 1, "design": {"text": 7}})", "\"text\""},
      {"emblem not base64", R"({"brenvale_design": 1, "design": {}, "emblem": "@@@@"})",
       "not base64"},
      {"emblem no picture", R"({"brenvale_design": 1, "design": {}, "emblem": "AAAA"})",
       "not a picture"},
  };
  Editor e;
  Texture picture(16, 16, PixelFormat::RGB24);
  picture.fill({250, 10, 10, 255});
  std::vector<std::uint8_t> plain = ImageCodec::encode_png(picture).value();
  const std::string text_before =
      e.node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>()->text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> png =
        PngTextChunks::with_text(plain, KeptDesigns::kPngKeyword, c.document);
    ASSERT_FALSE(png.empty());
    fs::path file = e.dir / "hostile.png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::size_t before = e.engine.log().size();
    e.drop(file);
    bool said = false;
    for (const LogLine& l : e.engine.log().lines_since(before))
      said = said || (l.text.find("is refused") != std::string::npos &&
                      l.text.find(c.why) != std::string::npos);
    EXPECT_TRUE(said);
    EXPECT_EQ(e.node("Editor/Box/Logo").get_component<RawImageView>()->texture()->pixel(2, 2).r,
              250);
    EXPECT_EQ(e.node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>()->text(),
              text_before);
  }
}

// A design of the right shape whose numbers no control gives opens within the controls'
// ranges, as a design file's does: the field takes the first design's value.
TEST(DesignOpener, ANumberOutsideTheControlsRangesTakesTheFirstDesignsValue) {
  Editor e;
  DesignKeepsake k = e.opener().keepsake();
  const float first_bend = k.design["bend"].get<float>();
  k.design["bend"] = 1e9;
  k.design["text"] = "HOSTILE";
  Texture picture(8, 8, PixelFormat::RGB24);
  std::vector<std::uint8_t> png =
      KeptDesigns::with_design(ImageCodec::encode_png(picture).value(), KeptDesigns::to_text(k));
  fs::path file = e.dir / "far.png";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  e.drop(file);
  EXPECT_TRUE(e.logged("\"bend\" 1e+09 is outside -30 to 30"));
  EXPECT_EQ(e.history().read().text, "HOSTILE");
  EXPECT_EQ(e.history().read().bend, first_bend);
}

TEST(DesignOpener, DeleteAsksThenMovesTheLogoToTheTrashAndForgetsItsDesign) {
  Editor e;
  e.save();
  fs::path logo = e.album() / "Logo.jpg";
  fs::path kept = e.dir / "data" / "designs" / "Logo.jpg.json";
  ASSERT_TRUE(fs::exists(logo));
  ASSERT_TRUE(fs::exists(kept));
  test_support::write_picture(e.album(), "Other.png", {0, 0, 200, 255}, 8, 8);

  e.open_gallery();
  // The tile of the saved logo is the chosen one.
  Node& content = e.node("Editor/Gallery/Tiles/Scroll/Content");
  for (std::size_t i = 0; i < content.child_count(); ++i)
    if (content.child(i)->find("Name")->get_component<TextView>()->text() == "Logo.jpg")
      e.click(content.child(i)->path());
  ASSERT_EQ(MyCreationManager::lastfilepath, logo.string());

  e.click("Editor/Gallery/Delete");
  ASSERT_TRUE(e.node("Editor/Gallery/DeleteConfirm").live());
  e.click("Editor/Gallery/DeleteConfirm/No");
  EXPECT_FALSE(e.node("Editor/Gallery/DeleteConfirm").live());
  EXPECT_TRUE(fs::exists(logo));

  // The back key closes the question, and the gallery stays.
  e.click("Editor/Gallery/Delete");
  e.engine.post_input({InputEvent::Kind::Back});
  e.frames(1);
  EXPECT_FALSE(e.node("Editor/Gallery/DeleteConfirm").live());
  EXPECT_TRUE(e.node("Editor/Gallery").live());

  e.click("Editor/Gallery/Delete");
  e.click("Editor/Gallery/DeleteConfirm/Yes");
  e.frames(6);
  EXPECT_FALSE(fs::exists(logo));
  EXPECT_FALSE(fs::exists(kept));
  EXPECT_TRUE(fs::exists(e.dir / "Trash" / "files" / "Logo.jpg"));
  const std::string info = TempDir::read_text(e.dir / "Trash" / "info" / "Logo.jpg.trashinfo");
  EXPECT_TRUE(std::regex_match(
      info, std::regex("\\[Trash Info\\]\nPath=/.*/Pictures/A%20Brenvale/Logo\\.jpg\n"
                       "DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
      << info;
  // The gallery is listed again without it.
  ASSERT_TRUE(e.node("Editor/Gallery").live());
  ASSERT_EQ(content.child_count(), 1u);
  EXPECT_EQ(content.child(0)->find("Name")->get_component<TextView>()->text(), "Other.png");
  EXPECT_EQ(MyCreationManager::lastfilepath, (e.album() / "Other.png").string());
}

}  // namespace
}  // namespace brenvale
