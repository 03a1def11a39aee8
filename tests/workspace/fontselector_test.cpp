#include "workspace/fontselector.hpp"

#include <gtest/gtest.h>

#include "support/EditorFixture.hpp"

namespace brenvale {
namespace {

struct fontselectorTest : test_support::EditorFixture {
  test_support::EditorWorld& s() { return *screen; }
};

TEST_F(fontselectorTest, NewFontReBendsTheTextAtOnceWithTheCurrentWarp) {
  EXPECT_EQ(s().font_swatch->textWraper.get(), s().warp);
  s().ui->setoptions(*s().deform_preset);
  s().frames(1);
  float old_width =
      s().label->text_info().meshes[0].bounds.max.x - s().label->text_info().meshes[0].bounds.min.x;
  s().font_swatch->setfont();
  EXPECT_EQ(s().label->font(), s().swap_font);
  EXPECT_FALSE(s().label->properties_changed());  // rebuilt inside the call
  TextInfo after = s().label->text_info();
  float width = after.meshes[0].bounds.max.x - after.meshes[0].bounds.min.x;
  EXPECT_NE(width, old_width);  // the new glyphs
  // The same bend as an explicit restart with the same settings, and not the unbent mesh.
  s().warp->startcurving();
  EXPECT_EQ(after.meshes[0].vertices, s().label->text_info().meshes[0].vertices);
  EXPECT_EQ(s().warp->CurveScale, 3);
  s().label->force_mesh_update();
  EXPECT_NE(after.meshes[0].vertices, s().label->text_info().meshes[0].vertices);
}

// The preset's outline is the logo's, not the font's: a new font draws with the outline in
// force, width included.
TEST_F(fontselectorTest, TheNewFontTakesTheOutlineInForce) {
  s().label->material()->set_float("_OutlineWidth", 0.3f);
  s().ui->setoptions(*s().wrap_preset);
  const Color outline = s().label->material()->color("_OutlineColor");
  s().swap_font->material()->set_color("_OutlineColor", {0, 0, 0, 0});
  s().swap_font->material()->set_float("_OutlineWidth", 0);
  s().font_swatch->setfont();
  ASSERT_EQ(s().label->font(), s().swap_font);
  EXPECT_EQ(s().label->material()->color("_OutlineColor"), outline);
  EXPECT_FLOAT_EQ(s().label->material()->float_value("_OutlineWidth"), 0.3f);
}

}  // namespace
}  // namespace brenvale
