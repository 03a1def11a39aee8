// The person's own fonts: the data folder's "fonts" join the font row after the display
// fonts, and a file that is not a font, or a damaged one, is named in the log and changes
// nothing.
#include "app/design/editor/CustomFonts.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/design/editor/DisplayFonts.hpp"
#include "app/design/editor/EditorControls.hpp"
#include "app/design/editor/FontRow.hpp"
#include "app/shell/App.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "support/TempDir.hpp"
#include "workspace/fontselector.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

// Runs the whole editor against a temporary data folder and checks how outside fonts enter the
// font row. Two routes are covered: files already in the folder when the screens are installed,
// and files opened with CustomFonts::open on a running engine, then handed to FontRow::add. The
// fixture starts no engine by itself, so a test can prepare the folder before it calls start().
// Expected counts build on the size of the display font table, and the fonts come from the
// machine's own font directories.
constexpr const char* kOwnFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::size_t kDisplayFonts = std::size(DisplayFonts::kFaces);

// A real font whose glyph data is scrambled: it opens, but maps no character it can draw.
std::string damaged_font() {
  // Changes start at byte 20000 so the table directory at the front stays readable; a file shorter
  // than that would come back unchanged.
  std::string font = TempDir::read_text("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  for (std::size_t i = 20000; i < font.size(); i += 7) font[i] = static_cast<char>(font[i] ^ 0x5a);
  return font;
}

struct CustomFontsTest : ::testing::Test {
  TempDir dir;
  // Declared after dir, so it is destroyed first, while the folder's object still exists.
  std::unique_ptr<Engine> engine;

  // Call this after writing whatever should be found in data/fonts.
  void start() {
    engine = std::make_unique<Engine>(
        EngineOptions{.width = 540, .height = 960, .data_dir = (dir / "data").string()});
    GestureHost::install(*engine);
    App::install_screens(*engine, BRENVALE_SOURCE_DIR "/assets", Settings{});
    engine->frame();
    engine->frame();
  }
  Node& row() { return *engine->find("Editor/Styling/Fonts"); }
  std::size_t swatches() { return FontRow::swatches(row()).size(); }
  // Joins the whole log, not errors alone, so a Not(HasSubstr) check covers every line written so
  // far.
  std::string errors() {
    std::string all;
    for (const auto& line : engine->log().lines()) all += line.text + "\n";
    return all;
  }
  // The centre is read at the call, so the node must already be in its final place on screen.
  void tap(const std::string& path) {
    Vec2 c = engine->find(path)->rect().screen_rect().center();
    GestureScript::play(
        *engine, {{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
  }
};

TEST_F(CustomFontsTest, FontsOfTheDataFolderJoinTheRowAfterTheDisplayFonts) {
  fs::create_directories(dir / "data/fonts");
  // The upper-case extension checks that letter case does not keep a font out.
  fs::copy_file(kOwnFont, dir / "data/fonts/Mine.TTF");
  dir.write("data/fonts/notes.txt", "not a font, and not named as one");
  dir.write("data/fonts/broken.ttf", "this is not a font");
  dir.write("data/fonts/damaged.ttf", damaged_font());
  start();
  // Four files lie in the folder, but only Mine.TTF adds a swatch.
  ASSERT_EQ(swatches(), kDisplayFonts + 1);
  // Swatch names count from 1, so the first added font is numbered one past the display fonts.
  Node& mine = *row().find("Scroll/Content/Font" + std::to_string(kDisplayFonts + 1));
  EXPECT_EQ(mine.get_component<fontselector>()->font->path(),
            (dir / "data/fonts/Mine.TTF").string());
  EXPECT_THAT(errors(), ::testing::HasSubstr("broken.ttf\": it is not a font file"));
  EXPECT_THAT(errors(), ::testing::HasSubstr("damaged.ttf\" maps no character to a glyph"));
  EXPECT_THAT(errors(), ::testing::Not(::testing::HasSubstr("notes.txt")));

  // A finger on it: the logo text takes the font, and the row marks it and names it.
  tap("Editor/TopBar/Next");
  // Lets the step change finish before any position is read for a tap.
  for (int i = 0; i < 40; ++i) engine->frame();
  // At the far end of the row, scrolled into view.
  row().find("Scroll")->get_component<ScrollView>()->set_content_offset({-1e6f, 0});
  engine->frame();
  tap(mine.path());
  auto* label = engine->find("Editor/Box/TextHolder/Text")->get_component<RichTextLabel>();
  EXPECT_EQ(label->font()->path(), (dir / "data/fonts/Mine.TTF").string());
  EXPECT_TRUE(mine.find("Mark")->active_self());
  EXPECT_FALSE(row().find("Scroll/Content/Font1/Mark")->active_self());
  // The name comes from the font itself, not from the file name Mine.
  EXPECT_EQ(row().find("Name")->get_component<TextView>()->text(), "DejaVu Sans Book");
}

TEST_F(CustomFontsTest, WithoutTheFolderTheRowHasTheDisplayFontsAlone) {
  start();
  EXPECT_EQ(swatches(), kDisplayFonts);
}

TEST_F(CustomFontsTest, ARefusedFileLeavesTheRowAndTheLibraryAsTheyWere) {
  start();
  const auto damaged = dir.write("damaged.ttf", damaged_font());
  FontLoad load = CustomFonts::open(*engine, damaged.string());
  EXPECT_FALSE(load.ok());
  EXPECT_THAT(load.error(), ::testing::HasSubstr("maps no character"));
  EXPECT_EQ(swatches(), kDisplayFonts);
  // The library would share an asset it had opened; a refused file gets none.
  FontLoad good = CustomFonts::open(*engine, kOwnFont);
  ASSERT_TRUE(good.ok());
  // Compares pointers: both calls must give one shared asset. The assertion before it rules out
  // two nulls matching.
  EXPECT_EQ(good.value_or(nullptr), engine->fonts().load(kOwnFont).value_or(nullptr));
}

TEST_F(CustomFontsTest, TheRowTakesFontsUpToItsLimitEachOnce) {
  start();
  FontAssetPtr own = CustomFonts::open(*engine, kOwnFont).value_or(nullptr);
  Node* first = FontRow::add(row(), own);
  ASSERT_NE(first, nullptr);
  // Adding the same asset again gives back its existing swatch and uses no further place.
  EXPECT_EQ(FontRow::add(row(), own), first);
  std::vector<std::string> more = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"};
  for (const auto& f : fs::directory_iterator("/usr/share/fonts/truetype/freefont"))
    more.push_back(f.path().string());
  int added = 0, refused = 0;
  for (const std::string& path : more) {
    FontLoad f = CustomFonts::open(*engine, path);
    // Files that do not open count neither as added nor as refused.
    if (!f.ok()) continue;
    const bool joined = FontRow::add(row(), f.value_or(nullptr)) != nullptr;
    added += joined;
    refused += !joined;
  }
  // Without a refusal the limit was never reached, and the counts below would prove nothing.
  ASSERT_GT(refused, 0) << "too few fonts on this machine to fill the row";
  EXPECT_EQ(swatches(), FontRow::kMostFonts);
  // The extra one is the font added before the loop. With a limit of 30 and 14 display fonts, say,
  // the loop would add 15.
  EXPECT_EQ(added, static_cast<int>(FontRow::kMostFonts - kDisplayFonts - 1));
  // Still three rows, the last swatch at the end of the third.
  const std::vector<Node*> all = FontRow::swatches(row());
  // Index 2 * size / 3 starts the last third: of 30 swatches, number 20 opens the third row of
  // ten.
  EXPECT_EQ(all.back()->rect().anchored_position().y,
            all[2 * all.size() / 3]->rect().anchored_position().y);
  // Lower rows have smaller y; this rules out all swatches sharing one row, which would also
  // satisfy the equality above.
  EXPECT_LT(all.back()->rect().anchored_position().y, all.front()->rect().anchored_position().y);
  EditorControls controls(*engine);
  EXPECT_THAT(controls.font_names(), ::testing::Contains("DejaVu Sans Book"));
}

}  // namespace
}  // namespace brenvale
