// The tag line on the editor as designed: capitals by the locale, letters spaced by the
// spacing, flat unless a layout bends it, and taken along by whatever moves the text.
#include "workspace/Tagline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "support/DesignedEditor.hpp"
#include "workspace/TaglineLayout.hpp"

namespace brenvale {
namespace {

struct TaglineTest : ::testing::Test {
  test_support::DesignedEditor editor;
  Tagline& tagline() {
    return *editor.node("Editor/Box/TextHolder/Tagline").get_component<Tagline>();
  }
  RichTextLabel& label() { return *tagline().label; }
  // Each drawn letter's middle and bottom, left to right.
  std::vector<Vec2> letters() {
    tagline().refresh();
    std::vector<Vec2> out;
    const TextInfo& info = label().text_info();
    for (const CharacterInfo& c : info.characters) {
      if (!c.visible) continue;
      const auto& v = info.meshes[static_cast<std::size_t>(c.material_index)].vertices;
      const auto i = static_cast<std::size_t>(c.vertex_index);
      out.push_back({(v[i].x + v[i + 2].x) / 2, std::min(v[i].y, v[i + 3].y)});
    }
    std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    return out;
  }
};

TEST_F(TaglineTest, SpacingWidensEachGapByItsEms) {
  tagline().set_typed("clan");
  const std::vector<Vec2> tight = letters();
  tagline().set_spacing(0.5f);
  const std::vector<Vec2> spaced = letters();
  ASSERT_EQ(spaced.size(), 4u);
  const float em = label().laid_out_size();
  for (std::size_t i = 1; i < spaced.size(); ++i)
    EXPECT_NEAR(spaced[i].x - spaced[i - 1].x, tight[i].x - tight[i - 1].x + 0.5f * em, 0.01f);
  // Spread about the line's middle, which stays.
  EXPECT_NEAR(spaced[0].x + spaced[3].x, tight[0].x + tight[3].x, 0.01f);
  tagline().set_spacing(9);
  EXPECT_EQ(tagline().state().spacing, TaglineState::kMostSpacing);
}

TEST_F(TaglineTest, FlatUnderABentTextUnlessTheLayoutBendsIt) {
  tagline().set_typed("esports");
  editor.click("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze");  // the text arched
  // Letters sit on one line (round ones dip a little below it).
  for (Vec2 l : letters()) EXPECT_NEAR(l.y, letters().front().y, 1);
  TaglineLayout arched;
  arched.bend = 10;
  tagline().place(arched);
  const std::vector<Vec2> bent = letters();
  EXPECT_GT(bent[3].y, bent[0].y + 10);
  EXPECT_GT(bent[3].y, bent[6].y + 10);
  EXPECT_NEAR(bent[0].y, bent[6].y, 1);
}

TEST_F(TaglineTest, APinchATwistAndADragTakeItAlong) {
  tagline().set_typed("esports");
  editor.frames(1);
  editor.click("Editor/Gestures/On");
  Node& holder = editor.node("Editor/Box/TextHolder");
  auto offset = [&] {
    return tagline().node().rect().world_position() - holder.rect().world_position();
  };
  const Vec3 before = offset();
  const Vec2 c = holder.rect().screen_rect().center();
  GestureScript::play(editor.engine, GestureScript::drag(c, {c.x + 40, c.y + 30}, 10));
  editor.frames(1);
  EXPECT_NEAR(offset().x, before.x, 1e-3f);
  EXPECT_NEAR(offset().y, before.y, 1e-3f);
  const Vec2 moved = holder.rect().screen_rect().center();
  GestureScript::play(editor.engine, GestureScript::pinch(moved, 1.5f, 10));
  GestureScript::play(editor.engine, GestureScript::twist(moved, 30, 10));
  editor.frames(1);
  // Still where the rectangle carries it: its place in the rectangle is unchanged.
  const Vec3 local = holder.rect().world_matrix().inverse().multiply_point(
      tagline().node().rect().world_position());
  EXPECT_NEAR(local.x, tagline().state().position.x, 1e-2f);
  EXPECT_NEAR(local.y, tagline().state().position.y, 1e-2f);
  EXPECT_GT(std::abs(offset().x - before.x) + std::abs(offset().y - before.y), 1);
}

TEST(TaglineCapitals, FollowTheLocalesRules) {
  test_support::DesignedEditor::Options turkish;
  turkish.locale = "tr_TR";
  test_support::DesignedEditor editor(turkish);
  auto& t = *editor.node("Editor/Box/TextHolder/Tagline").get_component<Tagline>();
  t.set_typed("istanbul straße");
  EXPECT_EQ(t.state().text, "İSTANBUL STRASSE");
  EXPECT_EQ(t.state().typed, "istanbul straße");
  EXPECT_EQ(t.label->text(), "İSTANBUL STRASSE");
}

}  // namespace
}  // namespace brenvale
