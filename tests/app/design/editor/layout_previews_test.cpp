// The layout tiles draw the person's logo in their layout while the drop-down is open, one a
// frame, and again after the text changes; the font tiles write the name in their font.
#include "app/design/editor/LayoutPreviews.hpp"

#include <gtest/gtest.h>

#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "support/DesignedEditor.hpp"

namespace brenvale {
namespace {

constexpr const char* kPack = "Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/";

struct LayoutPreviewsTest : ::testing::Test {
  test_support::DesignedEditor editor;
  LayoutPreviews& previews() {
    return *editor.node("Editor/Styling/LayoutDrop").get_component<LayoutPreviews>();
  }
  TexturePtr picture(const char* layout) {
    return editor.node(std::string(kPack) + layout + "/Preview")
        .get_component<RawImageView>()
        ->texture();
  }
  void name(const std::string& text) {
    editor.node("Editor/TextPanel/Entry").get_component<TextField>()->set_text(text);
    editor.click("Editor/TextPanel/Apply");
  }
  void open() {
    editor.click("Editor/TopBar/Next");
    editor.frames(40);
    editor.click("Editor/Styling/LayoutHeader");
    editor.frames(20);
  }
};

bool same_pixels(const Texture& a, const Texture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
  return true;
}

TEST_F(LayoutPreviewsTest, TilesAreDrawnOnlyOnceTheDropDownIsOpenOneAFrame) {
  editor.frames(30);
  EXPECT_EQ(previews().fresh_tiles(), 0u);
  EXPECT_EQ(picture("Blaze"), nullptr);
  open();
  EXPECT_EQ(previews().fresh_tiles(), 12u);
  ASSERT_TRUE(picture("Blaze") && picture("Frost"));
  EXPECT_FALSE(same_pixels(*picture("Blaze"), *picture("Frost")));
}

TEST_F(LayoutPreviewsTest, ANewNameDrawsTheTilesAgain) {
  open();
  const TexturePtr before = picture("Blaze");
  ASSERT_TRUE(before);
  name("night wolves");
  editor.frames(1);
  EXPECT_LE(previews().fresh_tiles(), 1u);
  editor.frames(12);
  EXPECT_EQ(previews().fresh_tiles(), 12u);
  EXPECT_FALSE(same_pixels(*before, *picture("Blaze")));
  // The copy it draws from never starts: the editor's own text is the one the warp engine bends.
  EXPECT_EQ(editor.node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>()->text(),
            "NIGHT WOLVES");
}

TEST_F(LayoutPreviewsTest, TheFontTilesShowTheName) {
  auto sample = [&](int i) {
    return editor.node("Editor/Styling/Fonts/Scroll/Content/Font" + std::to_string(i) + "/Sample")
        .get_component<TextView>()
        ->text();
  };
  editor.frames(1);
  EXPECT_EQ(sample(1), "LEGEND");
  name("night wolves");
  editor.frames(1);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(sample(i), "NIGHT WOLVES");
  name("");
  editor.frames(1);
  EXPECT_EQ(sample(3), "Logo");
}

}  // namespace
}  // namespace brenvale
