// Every layout keeps the logo text and its tag line inside the capture area and off the
// emblem's middle and the hint line, in every font of the row, for names of one letter and of
// thirty, with accents and in CJK.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/design/editor/EditorLayout.hpp"
#include "app/design/editor/PresetDesigns.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "support/DesignedEditor.hpp"
#include "workspace/Tagline.hpp"

namespace brenvale {
namespace {

const char* const kNames[] = {"X", "THE MIGHTY MOUNTAIN LIONS CLUB", "ÉQUIPE ÅNGSTRÖM ÇA",
                              "龍の牙"};
const char* const kTaglines[] = {"", "ESPORTS", "CHAMPIONS OF THE NORTHERN LEAGUE"};

struct Editor : test_support::DesignedEditor {
  RichTextLabel& label() {
    return *node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>();
  }
  Tagline& tagline() { return *node("Editor/Box/TextHolder/Tagline").get_component<Tagline>(); }
  void name(const std::string& text) {
    node("Editor/TextPanel/Entry").get_component<TextField>()->set_text(text);
    click("Editor/TextPanel/Apply");
  }
  void preset(int i) {
    const int page = i / PresetDesigns::kPerPage + 1;
    click("Editor/Styling/LayoutDrop/Presets/Page" + std::to_string(page));
    click("Editor/Styling/LayoutDrop/Presets/Scroll/Pack" + std::to_string(page) + "/" +
          PresetDesigns::all()[static_cast<std::size_t>(i)].name);
  }
  Node& fonts() { return node("Editor/Styling/Fonts/Scroll/Content"); }
  void font(int i) { click(fonts().child(static_cast<std::size_t>(i))->path()); }
  // Every vertex the label draws, in the capture area's units (its centre at 0, 0).
  Rect drawn(const RichTextLabel& l) {
    const Mat4 to_box =
        node("Editor/Box").rect().world_matrix().inverse() * l.rect().world_matrix();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const TextMesh& mesh : l.text_info().meshes)
      for (const Vec3& v : mesh.vertices) {
        Vec3 p = to_box.multiply_point(v);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

bool inside(Rect inner, Rect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x_max() <= outer.x_max() &&
         inner.y_max() <= outer.y_max();
}

bool meets(Rect a, Rect b) {
  return a.x < b.x_max() && b.x < a.x_max() && a.y < b.y_max() && b.y < a.y_max();
}

std::string show(Rect r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") .. (" +
         std::to_string(r.x_max()) + ", " + std::to_string(r.y_max()) + ")";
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
