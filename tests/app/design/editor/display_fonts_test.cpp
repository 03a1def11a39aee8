// The display faces of the font row: the gaming faces open from the assets' "fonts" folder as
// families of their subsets, draw the names people give their teams, are taken by name, and a
// finger along the row reaches the last of them.
#include "app/design/editor/DisplayFonts.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/design/editor/EditorControls.hpp"
#include "app/design/editor/FontRow.hpp"
#include "app/shell/App.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/fontselector.hpp"

namespace brenvale {
namespace {

constexpr const char* kAssets = BRENVALE_SOURCE_DIR "/assets";
// Team names as people type them and as SET capitalises them, with the commonest accents:
// every face draws these itself.
constexpr const char* kNames[] = {"Night Wolves", "NIGHT WOLVES", "Café Señor Über",
                                  "CAFÉ SEÑOR ÜBER ÇA"};
// Letters some faces lack (Orbitron has no Ø), and those of central Europe and Turkey that a
// family's latin-ext subset holds: each comes from the family or the fallback fonts.
constexpr const char* kFurther = "ÆØÅ ŁÓDŹ ŠKODA ŐRSÉG İSTANBUL ĞŞ";

struct DisplayFontsTest : ::testing::Test {
  Engine engine{{.width = 540, .height = 960}};

  DisplayFontsTest() {
    GestureHost::install(engine);
    App::install_screens(engine, kAssets, Settings{});
    engine.frame();
    engine.frame();
  }
  Node& row() { return *engine.find("Editor/Styling/Fonts"); }
  FontAssetPtr font_of(std::size_t swatch) {
    return FontRow::swatches(row()).at(swatch)->get_component<fontselector>()->font;
  }
  RichTextLabel& label() {
    return *engine.find("Editor/Box/TextHolder/Text")->get_component<RichTextLabel>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  static bool shipped(const DisplayFont& face) { return face.file[0] != '/'; }
};

TEST_F(DisplayFontsTest, EveryShippedFaceOpensFromTheAssetsAndDrawsTheSampleNames) {
  int faces = 0;
  for (std::size_t i = 0; i < std::size(DisplayFonts::kFaces); ++i) {
    const DisplayFont& face = DisplayFonts::kFaces[i];
    if (!shipped(face)) continue;
    ++faces;
    SCOPED_TRACE(face.name);
    const FontAssetPtr font = font_of(i);
    ASSERT_EQ(font->path(), std::string(kAssets) + "/" + face.file);
    EXPECT_EQ(font->damage(), "");
    EXPECT_EQ(DisplayFonts::name_of(*font), face.name);
    for (const char* name : kNames) {
      const std::u32string text = Utf8::decode(name);
      const ShapedRun run = font->shape(text);
      ASSERT_EQ(run.glyphs.size(), text.size());
      for (std::size_t c = 0; c < text.size(); ++c)
        EXPECT_NE(run.glyphs[c].glyph, 0u) << name << " at " << c;
    }
    // What the face lacks, its own family has first, then the fallback fonts.
    if (*face.more) {
      ASSERT_FALSE(font->fallbacks().empty());
      EXPECT_EQ(font->fallbacks().front()->path(), std::string(kAssets) + "/" + face.more);
    }
    for (char32_t c : Utf8::decode(kFurther)) {
      bool found = font->has_character(c);
      for (const FontAssetPtr& f : font->fallbacks()) found = found || f->has_character(c);
      EXPECT_TRUE(found) << "U+" << std::hex << static_cast<int>(c);
    }
  }
  EXPECT_GE(faces, 8);
  EXPECT_GE(FontRow::swatches(row()).size(), 14u);
}

TEST_F(DisplayFontsTest, AFamilysOwnSubsetDrawsTheCharactersItsFirstFileLacks) {
  const auto at = [](const char* name) {
    for (std::size_t i = 0; i < std::size(DisplayFonts::kFaces); ++i)
      if (std::string(DisplayFonts::kFaces[i].name) == name) return i;
    return std::size(DisplayFonts::kFaces);
  };
  label().set_font(font_of(at("Russo One")));
  label().set_text("A\xC5\x81\xE4\xB8\xAD");  // A, Ł (latin-ext), 中 (neither subset)
  label().force_mesh_update();
  const TextInfo& info = label().text_info();
  ASSERT_EQ(info.character_count, 3);
  EXPECT_EQ(info.characters[0].material_index, 0);
  EXPECT_EQ(info.characters[1].material_index, 1) << "the family's latin-ext subset";
  EXPECT_GT(info.characters[2].material_index, 1) << "a font of the fallback chain";
}

TEST_F(DisplayFontsTest, EachFaceIsTakenByItsNameInAnyCase) {
  EditorControls controls(engine);
  for (std::size_t i = 0; i < std::size(DisplayFonts::kFaces); ++i) {
    const std::string name = DisplayFonts::kFaces[i].name;
    SCOPED_TRACE(name);
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& asked : {name, lower}) {
      EXPECT_EQ(controls.choose_font_named(asked).error(), "");
      EXPECT_EQ(label().font(), font_of(i));
    }
  }
  EXPECT_EQ(controls.font_names(), DisplayFonts::names());
}

TEST_F(DisplayFontsTest, AFingerAlongTheRowReachesTheLastFace) {
  Node& next = *engine.find("Editor/TopBar/Next");
  const Vec2 at = next.rect().screen_rect().center();
  GestureScript::play(
      engine, {{{InputEvent::Kind::TouchDown, 0, at}}, {{InputEvent::Kind::TouchUp, 0, at}}});
  frames(40);
  const Rect view = row().find("Scroll")->rect().screen_rect();
  Node& last = *FontRow::swatches(row()).back();
  EXPECT_FALSE(view.contains(last.rect().screen_rect().center())) << "out of view at first";
  for (int drag = 0; drag < 6 && !view.contains(last.rect().screen_rect().center()); ++drag) {
    const Vec2 from{view.x + view.width * 0.9f, view.center().y};
    GestureScript::play(engine, GestureScript::drag(from, from - Vec2{view.width * 0.8f, 0}, 12));
    frames(2);
  }
  const Vec2 centre = last.rect().screen_rect().center();
  ASSERT_TRUE(view.contains(centre));
  GestureScript::play(engine, {{{InputEvent::Kind::TouchDown, 0, centre}},
                               {{InputEvent::Kind::TouchUp, 0, centre}}});
  frames(1);
  EXPECT_EQ(label().font(), last.get_component<fontselector>()->font);
  EXPECT_TRUE(last.find("Mark")->active_self());
  EXPECT_EQ(row().find("Name")->get_component<TextView>()->text(),
            std::string(std::rbegin(DisplayFonts::kFaces)->name));
}

}  // namespace
}  // namespace brenvale
