// The custom colour card of the editor as designed: a finger on the picker, a typed hex code
// and the outline's width, checked on the text as drawn.
#include "app/design/editor/ColourPicker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "support/DesignedEditor.hpp"
#include "workspace/ColourEntry.hpp"
#include "workspace/HexColour.hpp"
#include "workspace/HsvPicker.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {
namespace {

constexpr const char* kColours = "Editor/Styling/ColourDrop/Colours/";
constexpr const char* kCard = "Editor/Styling/ColourDrop/Colours/Custom/";
using Target = ColourEntry::Target;
using Kind = InputEvent::Kind;

struct ColourPickerTest : ::testing::Test, test_support::DesignedEditor {
  void SetUp() override {
    // Only the text in the capture area: the emblem behind it is drawn in warm colours too.
    node("Editor/Box/Logo").set_active(false);
    tap("Editor/TopBar/Next");
    frames(32);
    tap("Editor/Styling/ColourHeader");
    frames(15);
    tap(std::string(kColours) + "CustomButton");
  }
  // A tap and the frame after it, in which the card has answered.
  void tap(const std::string& path) { tap_at(node(path).rect().screen_rect().center()); }
  void tap_at(Vec2 c) {
    GestureScript::play(engine, {{{Kind::TouchDown, 0, c}}, {{Kind::TouchUp, 0, c}}});
    frames(1);
  }
  // A finger pressed at from, moved to to in a few steps, and lifted.
  void drag(Vec2 from, Vec2 to) {
    GestureScript::Frames steps = {{{Kind::TouchDown, 0, from}}};
    for (int i = 1; i <= 4; ++i) steps.push_back({{Kind::TouchMove, 0, lerp(from, to, i / 4.0f)}});
    steps.push_back({{Kind::TouchUp, 0, to}});
    GestureScript::play(engine, steps);
    frames(1);
  }
  // Taps the code's field, clears it, types code and presses enter.
  void type_hex(const std::string& code) {
    tap(std::string(kCard) + "Hex");
    for (int i = 0; i < 16; ++i) GestureScript::play(engine, {{{Kind::Backspace, 0, {}, ""}}});
    GestureScript::play(engine, {{{Kind::Text, 0, {}, code}}});
    GestureScript::play(engine, {{{Kind::Enter, 0, {}, ""}}});
    frames(1);
  }
  void choose(const char* target) { tap(std::string(kCard) + target); }
  void gradient_mode() {
    tap(std::string(kColours) + "Switch/Gradient");
    frames(15);
  }
  void set_width(float w) {
    node(std::string(kCard) + "Width").get_component<Slider>()->set_value(w);
    frames(2);
  }

  RichTextLabel& label() {
    return *node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>();
  }
  ColourEntry& entry() { return *node(std::string(kCard)).get_component<ColourEntry>(); }
  HsvPicker& picker() { return *node(std::string(kCard) + "Picker").get_component<HsvPicker>(); }
  std::string message() {
    return node(std::string(kCard) + "Message").get_component<TextView>()->text();
  }

  // The text's rectangle on screen, a little larger for what the arc lifts out of it.
  Rect text_area() {
    Rect r = node("Editor/Box/TextHolder").rect().screen_rect();
    return {std::floor(r.x), std::floor(r.y) - 10, std::ceil(r.width), std::ceil(r.height) + 20};
  }
  TexturePtr shot() { return engine.read_pixels(text_area()); }
  static int count(const Texture& t, const std::function<bool(Color32)>& is) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) n += is(t.pixel(x, y)) ? 1 : 0;
    return n;
  }
  static std::function<bool(Color32)> near(Color32 c, int tolerance = 24) {
    return [c, tolerance](Color32 p) {
      return std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) <= tolerance;
    };
  }
};

TEST_F(ColourPickerTest, AFingerOnThePickerDrawsTheTextInThatColour) {
  set_width(0);  // the fill alone, no outline over its edge
  const Color32 green{0, 255, 0, 255};
  EXPECT_EQ(count(*shot(), near(green)), 0);
  drag(picker().strip_point(60), picker().strip_point(120));
  drag(picker().square_point(0.5f, 0.5f), picker().square_point(1, 1));
  frames(2);
  EXPECT_NEAR(picker().hsv().h, 120, 0.01);
  EXPECT_NEAR(picker().hsv().s, 1, 1e-4);
  EXPECT_NEAR(picker().hsv().v, 1, 1e-4);
  const ColorGradient& g = *label().color_gradient();
  for (Color corner : {g.top_left, g.top_right, g.bottom_left, g.bottom_right})
    EXPECT_EQ(to_color32(corner), green);
  EXPECT_GT(count(*shot(), near(green)), 1500);
  // As a swatch tap does: the entry's swatch holds the marker and the shared preset the colour.
  Node& swatch = node(std::string(kCard) + "Swatch");
  EXPECT_EQ(switchcolor::color1g.get(), swatch.child(0));
  EXPECT_TRUE(swatch.child(0)->active_self());
  EXPECT_EQ(label().color_gradient(), swatch.get_component<switchcolor>()->color);
  EXPECT_EQ(node(std::string(kCard) + "Hex/Text").get_component<TextView>()->text(), "#00FF00");
}

TEST_F(ColourPickerTest, AHexCodeColoursTheTextAndTheCardFollowsASwatchTap) {
  set_width(0);
  type_hex("#26f");
  frames(2);
  EXPECT_EQ(to_color32(label().color_gradient()->top_left), (Color32{34, 102, 255, 255}));
  EXPECT_GT(count(*shot(), near({34, 102, 255, 255})), 1500);
  EXPECT_EQ(message(), "");
  EXPECT_EQ(picker().hsv().h, HsvColour::from_rgb(*HexColour::parse("#26f").colour).h);
  // A swatch is under the card: close it, tap red, open it again.
  tap(std::string(kColours) + "CustomButton");
  tap(std::string(kColours) + "Swatch5");
  tap(std::string(kColours) + "CustomButton");
  frames(1);
  EXPECT_EQ(entry().current(Target::Fill), label().color_gradient()->top_left);
  EXPECT_EQ(node(std::string(kCard) + "Hex/Text").get_component<TextView>()->text(),
            HexColour::format(label().color_gradient()->top_left));
}

// Per column of the drawn text: the colour of its highest and of its lowest text pixel.
struct Ends {
  int top_red = 0, bottom_blue = 0, top_green = 0, columns = 0;
};
Ends column_ends(const Texture& t) {
  Ends e;
  auto bright = [](Color32 p) { return std::max({p.r, p.g, p.b}) > 160; };
  for (int x = 0; x < t.width(); ++x) {
    int top = -1, bottom = -1;
    for (int y = 0; y < t.height(); ++y)
      if (bright(t.pixel(x, y))) {
        if (top < 0) top = y;
        bottom = y;
      }
    if (top < 0 || bottom - top < 20) continue;
    ++e.columns;
    Color32 hi = t.pixel(x, top + 2), lo = t.pixel(x, bottom - 2);  // rows are top first
    e.top_red += hi.r > hi.b + 80 && hi.r > hi.g + 80;
    e.top_green += hi.g > hi.r + 80 && hi.g > hi.b + 80;
    e.bottom_blue += lo.b > lo.r + 80 && lo.b > lo.g + 80;
  }
  return e;
}

TEST_F(ColourPickerTest, EachEndOfAGradientIsSetOnItsOwn) {
  set_width(0);
  gradient_mode();
  EXPECT_EQ(entry().target(), Target::Top);  // one colour's target becomes the top end
  EXPECT_FALSE(node(std::string(kCard) + "Fill").active_self());
  choose("Bottom");
  type_hex("#0000FF");
  choose("Top");
  type_hex("#FF0000");
  frames(2);
  EXPECT_EQ(*label().color_gradient(), ColorGradient::vertical({1, 0, 0, 1}, {0, 0, 1, 1}));
  Ends e = column_ends(*shot());
  ASSERT_GT(e.columns, 60);
  EXPECT_GT(e.top_red, e.columns * 9 / 10);
  EXPECT_GT(e.bottom_blue, e.columns * 9 / 10);
  // A new top leaves the bottom as it was, and the picker's drag does the same.
  drag(picker().strip_point(10), picker().strip_point(120));
  frames(2);
  EXPECT_EQ(label().color_gradient()->bottom_left, (Color{0, 0, 1, 1}));
  EXPECT_EQ(label().color_gradient()->bottom_right, (Color{0, 0, 1, 1}));
  e = column_ends(*shot());
  EXPECT_GT(e.top_green, e.columns * 9 / 10);
  EXPECT_GT(e.bottom_blue, e.columns * 9 / 10);
  // The next swatch tap goes on where the entry left the gradient: the bottom.
  EXPECT_EQ(switchcolor::selectednumber, 2);
}

TEST_F(ColourPickerTest, TheOutlineWidthChangesTheDrawnEdge) {
  type_hex("#FFFFFF");
  choose("Outline");
  type_hex("#00FF00");
  EXPECT_EQ(label().material()->color("_OutlineColor"), (Color{0, 1, 0, 1}));
  node("Editor/Box/TextHolder/Text").set_active(false);
  frames(2);
  TexturePtr empty = shot();
  node("Editor/Box/TextHolder/Text").set_active(true);
  auto drawn = [&] {
    TexturePtr t = shot();
    int n = 0;
    for (int y = 0; y < t->height(); ++y)
      for (int x = 0; x < t->width(); ++x) n += t->pixel(x, y) != empty->pixel(x, y);
    return n;
  };
  auto greenish = [](Color32 p) { return p.g > 120 && p.g > p.r + 60 && p.g > p.b + 60; };

  set_width(0);
  EXPECT_EQ(label().material()->float_value("_OutlineWidth"), 0);
  const int none = drawn();
  EXPECT_EQ(count(*shot(), greenish), 0);
  set_width(ColourEntry::kWidestOutline);
  EXPECT_EQ(label().material()->float_value("_OutlineWidth"), ColourEntry::kWidestOutline);
  const int wide = drawn();
  EXPECT_GT(count(*shot(), greenish), 1000);
  EXPECT_GT(wide, none + 500);  // the band reaches out past the fill's edge
}

TEST_F(ColourPickerTest, AWidthChangedElsewhereMovesTheSliderAndTheSliderIsClamped) {
  label().material()->set_float("_OutlineWidth", 0.25f);
  frames(1);
  EXPECT_EQ(node(std::string(kCard) + "Width").get_component<Slider>()->value(), 0.25f);
  entry().set_outline_width(5);
  EXPECT_EQ(label().material()->float_value("_OutlineWidth"), ColourEntry::kWidestOutline);
  // A width on a material that never had an outline colour makes that colour show.
  label().material()->set_color("_OutlineColor", {0.2f, 0.4f, 0.6f, 0});
  entry().set_outline_width(0.3f);
  EXPECT_EQ(label().material()->color("_OutlineColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(ColourPickerTest, ABadHexCodeChangesNothingButTheMessage) {
  gradient_mode();
  type_hex("#123456");  // the top
  frames(2);
  for (const char* bad : {"", "#12345", "#GG0000", "#1234567", "blue"}) {
    const ColorGradient gradient = *label().color_gradient();
    const ColorGradientPtr preset = label().color_gradient();
    const Color outline = label().material()->color("_OutlineColor");
    const int next = switchcolor::selectednumber;
    Node* marker = switchcolor::color1g.get();
    const HsvColour hsv = picker().hsv();
    TexturePtr before = shot();
    type_hex(bad);
    frames(2);
    EXPECT_FALSE(message().empty()) << bad;
    EXPECT_EQ(message(), HexColour::parse(bad).error) << bad;
    EXPECT_EQ(*label().color_gradient(), gradient) << bad;
    EXPECT_EQ(label().color_gradient(), preset) << bad;
    EXPECT_EQ(label().material()->color("_OutlineColor"), outline) << bad;
    EXPECT_EQ(switchcolor::selectednumber, next) << bad;
    EXPECT_EQ(switchcolor::color1g.get(), marker) << bad;
    EXPECT_EQ(picker().hsv(), hsv) << bad;
    TexturePtr after = shot();
    EXPECT_TRUE(std::equal(after->data(), after->data() + after->height() * after->stride(),
                           before->data()))
        << bad;
  }
  // The next good code clears the message.
  type_hex("#0F0");
  EXPECT_EQ(message(), "");
}

TEST_F(ColourPickerTest, TypingReplacesTheCodeTheFieldShowedButEditsWhatWasTyped) {
  TextField& field = *node(std::string(kCard) + "Hex").get_component<TextField>();
  const std::string shown = field.text();
  ASSERT_EQ(shown, HexColour::format(label().color_gradient()->top_left));
  tap(std::string(kCard) + "Hex");
  GestureScript::play(engine, {{{Kind::Text, 0, {}, "#0f"}}});
  GestureScript::play(engine, {{{Kind::Text, 0, {}, "0"}}});
  EXPECT_EQ(field.text(), "#0f0");
  GestureScript::play(engine, {{{Kind::Enter, 0, {}, ""}}});
  frames(1);
  EXPECT_EQ(to_color32(label().color_gradient()->top_left), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(field.text(), "#00FF00");
  // A backspace first edits the code shown.
  tap(std::string(kCard) + "Hex");
  GestureScript::play(engine, {{{Kind::Backspace, 0, {}, ""}}});
  GestureScript::play(engine, {{{Kind::Text, 0, {}, "8"}}});
  EXPECT_EQ(field.text(), "#00FF08");
}

TEST_F(ColourPickerTest, LeavingTheFieldWithTheCodeItShowedIsNoEdit) {
  gradient_mode();
  type_hex("#FF0000");  // the top; the bottom is next
  ASSERT_EQ(switchcolor::selectednumber, 2);
  tap(std::string(kCard) + "Hex");
  GestureScript::play(engine, {{{Kind::Enter, 0, {}, ""}}});
  tap(std::string(kCard) + "Set");
  EXPECT_EQ(switchcolor::selectednumber, 2);
}

}  // namespace
}  // namespace brenvale
