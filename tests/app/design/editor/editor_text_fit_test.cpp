// The logo text stays inside the capture area: every preset with every kind of name, in both
// warp modes, and whatever the finger does to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "app/design/editor/PresetDesigns.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "support/FittedText.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

using test_support::inside;
using test_support::show;

// Puts names through the presets, the warp switch and finger gestures, and checks that the bent
// text stays within the capture area. The bounds come from the vertices as drawn and are compared
// with the box in screen space, so frames are run after a change before they are measured. The
// parameterised tests build fresh editors for each case, while the gesture and text field tests
// work on one editor held by their fixture.
struct EditorText : test_support::FittedText {
  Node& holder() { return node("Editor/Box/TextHolder"); }
  Rect box() { return node("Editor/Box").rect().screen_rect(); }
  void flip_warp_mode() { click("Editor/Styling/WarpDrop/Warp/Mode"); }
  // Every vertex of every mesh, bent, in screen space.
  Rect text_bounds() { return drawn(label(), label().rect().world_matrix()); }
};

// The lengths run from one letter to thirty, the most the name field keeps.
const char* const kNames[] = {"NIGHT WOLVES", "THE ULTIMATE CHAMPIONS",
                              "THE MIGHTY MOUNTAIN LIONS CLUB", "X"};

using FitCase = std::tuple<int, const char*, bool>;  // preset, name, warp mode flipped after it

struct PresetFit : ::testing::TestWithParam<FitCase> {};

TEST_P(PresetFit, TheBentTextLiesInsideTheCaptureArea) {
  auto [preset, text, flipped] = GetParam();
  EditorText editor;
  editor.name(text);
  editor.preset(preset);
  // The flip comes after the preset because a preset sets the warp mode itself and would undo an
  // earlier flip.
  if (flipped) editor.flip_warp_mode();
  editor.frames(2);
  Rect t = editor.text_bounds(), b = editor.box();
  EXPECT_TRUE(inside(t, b)) << "text " << show(t) << " box " << show(b);
  // Empty bounds could lie inside the box too, so the text must also have some width.
  EXPECT_GT(t.width, 0);
}

using OrderCase = std::tuple<int, const char*>;  // preset, name

struct PresetOrder : ::testing::TestWithParam<OrderCase> {};

TEST_P(PresetOrder, ThePresetBeforeDoesNotChangeTheTextSize) {
  auto [preset, text] = GetParam();
  EditorText direct;
  direct.name(text);
  direct.preset(preset);
  direct.frames(2);
  // Each round uses a new editor, so just one earlier preset can influence the result. When the
  // preset under test is itself 3, 9 or 5, one round applies it twice, which must change nothing
  // either.
  for (int before : {3, 9, 5}) {  // a deform preset, the widest stretch, the centre one
    EditorText after;
    after.name(text);
    after.preset(before);
    after.frames(2);
    after.preset(preset);
    after.frames(2);
    Rect a = after.text_bounds(), d = direct.text_bounds();
    EXPECT_NEAR(a.width, d.width, 0.01) << "after preset " << before;
    EXPECT_NEAR(a.height, d.height, 0.01) << "after preset " << before;
    EXPECT_NEAR(after.label().laid_out_size(), direct.label().laid_out_size(), 1e-4);
  }
}

std::string case_name(int preset, std::string text) {
  // GoogleTest allows only letters, digits and underscores in these names, so NIGHT WOLVES becomes
  // NIGHT_WOLVES. The text is taken by value, so the table's own string is untouched.
  std::replace(text.begin(), text.end(), ' ', '_');
  return PresetDesigns::all()[static_cast<std::size_t>(preset)].name + ("_" + text);
}

std::string fit_name(const ::testing::TestParamInfo<FitCase>& p) {
  auto [preset, text, flipped] = p.param;
  // Test names within a suite must be unique, and the suffix separates the two cases that share a
  // preset and a name.
  return case_name(preset, text) + (flipped ? "_Flipped" : "");
}

std::string order_name(const ::testing::TestParamInfo<OrderCase>& p) {
  return case_name(std::get<0>(p.param), std::get<1>(p.param));
}

// The range leaves out its end, so presets 0 to 11 with four names and two modes make 96 cases.
// Each index is also used to look up the preset's name.
INSTANTIATE_TEST_SUITE_P(PresetsAndNames, PresetFit,
                         ::testing::Combine(::testing::Range(0, 12), ::testing::ValuesIn(kNames),
                                            ::testing::Bool()),
                         fit_name);
INSTANTIATE_TEST_SUITE_P(PresetsAndNames, PresetOrder,
                         ::testing::Combine(::testing::Range(0, 12), ::testing::ValuesIn(kNames)),
                         order_name);

struct TextGestures : ::testing::Test {
  EditorText editor;
  Vec2 centre() { return editor.holder().rect().screen_rect().center(); }
  // Tests the holder's position and not the text's bounds: a drag may push letters over the edge
  // as long as this point stays in the box.
  bool centre_inside() {
    return editor.box().contains(editor.holder().rect().world_position().xy());
  }
};

TEST_F(TextGestures, ADragPastTheEdgeKeepsTheCentreInside) {
  editor.click("Editor/Gestures/On");
  Vec2 from = centre();
  for (Vec2 to : {Vec2{from.x + 2000, from.y}, Vec2{from.x, from.y - 2000},
                  Vec2{from.x - 2000, from.y + 2000}}) {
    // Every drag starts from where the text is now, while the targets were worked out from its
    // first position.
    GestureScript::play(editor.engine, GestureScript::drag(centre(), to, 20));
    editor.frames(1);
    EXPECT_TRUE(centre_inside()) << to.x << ", " << to.y;
  }
}

TEST_F(TextGestures, APresetBringsAMovedTextBackInside) {
  editor.click("Editor/Gestures/On");
  GestureScript::play(editor.engine, GestureScript::drag(centre(), {centre().x, 5000}, 20));
  // The drag aimed far above the screen. The preset must place the text afresh, so that its whole
  // bounds fit and not just its centre.
  editor.preset(0);
  editor.frames(2);
  EXPECT_TRUE(inside(editor.text_bounds(), editor.box()));
}

TEST_F(TextGestures, APinchCannotShrinkTheTextToNothing) {
  editor.click("Editor/Gestures/On");
  for (int i = 0; i < 4; ++i)
    GestureScript::play(editor.engine, GestureScript::pinch(centre(), 0.1f, 10));
  // Unlimited, four pinches to a tenth would leave a scale of 0.0001. The scale stops at 0.1, and
  // the small allowance is for float rounding.
  EXPECT_GE(editor.holder().rect().local_scale().x, 0.1f - 1e-4f);
}

// The text field: a caret, the end of a long name in view, and a word when a name is cut.
struct TextEntry : ::testing::Test {
  EditorText editor;
  TextField& field() { return *editor.node("Editor/TextPanel/Entry").get_component<TextField>(); }
  Node& notice() { return editor.node("Editor/TooLong"); }
  // Sends the whole string as one text event, so a long name reaches the field in one piece.
  void type(const std::string& s) {
    GestureScript::play(editor.engine, {{{InputEvent::Kind::Text, 0, {}, s}}});
  }
};

TEST_F(TextEntry, ALongNameShowsItsEndWhereTheCaretIs) {
  field().set_text("");
  EXPECT_FALSE(field().scrolled());
  field().set_text("THE MIGHTY MOUNTAIN LIONS CLUB");
  EXPECT_TRUE(field().scrolled());
  // Aligned right, a name too long for the field shows its last letters; a short one goes back to
  // the left.
  EXPECT_EQ(field().text_view()->align(), TextAlign::Right);
  field().set_text("ÉLAN");
  EXPECT_FALSE(field().scrolled());
  EXPECT_EQ(field().text_view()->align(), TextAlign::Left);
}

TEST_F(TextEntry, ANameCutAtTheLimitIsToldForAFewSeconds) {
  field().focus();
  field().set_text("");
  type("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");  // thirty: all kept, nothing to tell
  EXPECT_EQ(field().text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
  EXPECT_FALSE(notice().active_self());
  // The thirty-first letter is dropped, the name stays as it was, and the notice appears.
  type("E");
  EXPECT_EQ(field().text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
  EXPECT_TRUE(notice().active_self());
  // Three seconds at sixty frames each, and two frames to spare.
  editor.frames(60 * 3 + 2);
  EXPECT_FALSE(notice().active_self());
}

}  // namespace
}  // namespace brenvale
