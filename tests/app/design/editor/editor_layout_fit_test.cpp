// Every layout keeps the logo text and its tag line inside the capture area and off the
// emblem's middle and the hint line, in every font of the row, for names of one letter and of
// thirty, with accents and in CJK.
#include <gtest/gtest.h>

#include <string>

#include "app/design/editor/EditorLayout.hpp"
#include "app/design/editor/PresetDesigns.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "support/FittedText.hpp"
#include "workspace/Tagline.hpp"

namespace brenvale {
namespace {

const char* const kNames[] = {"X", "THE MIGHTY MOUNTAIN LIONS CLUB", "ÉQUIPE ÅNGSTRÖM ÇA",
                              "龍の牙"};
const char* const kTaglines[] = {"", "ESPORTS", "CHAMPIONS OF THE NORTHERN LEAGUE"};

using test_support::inside;
using test_support::show;

struct Editor : test_support::FittedText {
  Tagline& tagline() { return *node("Editor/Box/TextHolder/Tagline").get_component<Tagline>(); }
  Node& fonts() { return node("Editor/Styling/Fonts/Scroll/Content"); }
  void font(int i) { click(fonts().child(static_cast<std::size_t>(i))->path()); }
  // Every vertex the label draws, in the capture area's units (its centre at 0, 0).
  Rect drawn(const RichTextLabel& l) {
    return FittedText::drawn(
        l, node("Editor/Box").rect().world_matrix().inverse() * l.rect().world_matrix());
  }
};

bool meets(Rect a, Rect b) {
  return a.x < b.x_max() && b.x < a.x_max() && a.y < b.y_max() && b.y < a.y_max();
}

void expect_clear(Editor& editor, const RichTextLabel& l, const char* what) {
  if (l.text().empty()) return;
  const float half = EditorLayout::kBoxSide / 2;
  const Rect area{-half, -half, 2 * half, 2 * half};
  const Rect r = editor.drawn(l);
  EXPECT_GT(r.width, 0) << what;
  EXPECT_TRUE(inside(r, area)) << what << " " << show(r);
  EXPECT_FALSE(meets(r, EditorLayout::kEmblemMiddle)) << what << " " << show(r);
  EXPECT_FALSE(meets(r, EditorLayout::kHintLine)) << what << " " << show(r);
}

struct LayoutFit : ::testing::TestWithParam<int> {};

// The size a layout gives depends on the layout, the name and the font alone, so one editor
// serves a layout's whole table.
TEST_P(LayoutFit, TextAndTaglineStayInsideAndOffTheEmblemsMiddle) {
  Editor editor;
  editor.preset(GetParam());
  for (const char* tag : kTaglines) {
    editor.tagline().set_typed(tag);
    editor.preset(GetParam());
    for (int font = 0; font < static_cast<int>(editor.fonts().child_count()); ++font) {
      editor.font(font);
      for (const char* name : kNames) {
        SCOPED_TRACE(std::string("font ") + std::to_string(font + 1) + ", name " + name +
                     ", tag line " + tag);
        editor.name(name);
        editor.frames(1);
        expect_clear(editor, editor.label(), "text");
        expect_clear(editor, *editor.tagline().label, "tag line");
      }
    }
  }
}

std::string layout_name(const ::testing::TestParamInfo<int>& p) {
  return PresetDesigns::all()[static_cast<std::size_t>(p.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutFit, ::testing::Range(0, 12), layout_name);

}  // namespace
}  // namespace brenvale
