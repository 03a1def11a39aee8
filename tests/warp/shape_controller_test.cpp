// The shapes and the spacing in the warp drop-down of the editor as designed: each shape by
// its name beside the mode switch, the bend slider driving the circle and the wave as it
// drives the arc, and the spacing slider moving the letters apart.
#include "warp/ShapeController.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "support/DesignedEditor.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {
namespace {

constexpr const char* kWarp = "Editor/Styling/WarpDrop/Warp/";

struct ShapeControls : ::testing::Test, test_support::DesignedEditor {
  ShapeControls() {
    tap("Editor/TopBar/Next");
    frames(40);
    tap("Editor/Styling/WarpHeader");
    frames(20);
  }
  WarpTextExample& warp() {
    return *node("Editor/Box/TextHolder/Text").get_component<WarpTextExample>();
  }
  RichTextLabel& label() {
    return *node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>();
  }
  Slider& slider(const std::string& row) {
    return *node(kWarp + row + "/Slider").get_component<Slider>();
  }
  TextView& view(const std::string& path) { return *node(path).get_component<TextView>(); }
  // A finger on a shape's name (or the switch), then a frame for the controls to follow.
  void choose(const std::string& name) {
    tap(kWarp + name);
    frames(1);
  }
};

TEST_F(ShapeControls, EachShapeIsChosenByItsNameLitWhileInForceAndBentByTheBendSlider) {
  slider("Bend").set_value(-12);
  frames(1);
  struct Step {
    const char* tap;
    WarpShape shape;
    float bend;  // the bend slider's value after the tap
    float curve_scale;
    const char* lit;  // the name lit
  } steps[] = {
      // Between the arc, the circle and the wave the bend is kept.
      {"Circle", WarpShape::Circle, -12, -12, "Circle"},
      {"Wave", WarpShape::Wave, -12, -12, "Wave"},
      {"WrapLabel", WarpShape::Arc, -12, -12, "WrapLabel"},
      {"Wave", WarpShape::Wave, -12, -12, "Wave"},
      // The squeeze locks the slider, and the bend is 3, as the switch makes it.
      {"DeformLabel", WarpShape::Squeeze, -12, 3, "DeformLabel"},
      // Out of the squeeze the bend starts at 1 again, as the switch makes it.
      {"Circle", WarpShape::Circle, 1, 1, "Circle"},
      {"Circle", WarpShape::Circle, 1, 1, "Circle"},
      // The switch knows the arc and the squeeze: from the circle it goes to the squeeze, and
      // back to the arc.
      {"Mode", WarpShape::Squeeze, 1, 3, "DeformLabel"},
      {"Mode", WarpShape::Arc, 1, 1, "WrapLabel"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tap);
    choose(s.tap);
    EXPECT_EQ(warp().shape(), s.shape);
    EXPECT_EQ(warp().wraptype, s.shape != WarpShape::Squeeze);
    EXPECT_EQ(slider("Bend").value(), s.bend);
    EXPECT_EQ(slider("Bend").interactable(), s.shape != WarpShape::Squeeze);
    EXPECT_EQ(warp().CurveScale, s.curve_scale);
    EXPECT_EQ(warp().task_count(), 1u);
    std::string title = warp_shape_name(s.shape);
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(view("Editor/Styling/WarpHeader/Mode").text(), title);
    for (const char* name : {"WrapLabel", "DeformLabel", "Circle", "Wave"})
      EXPECT_EQ(view(kWarp + std::string(name)).color() == EditorStyle::kAccent,
                std::string(name) == s.lit)
          << name;
  }
}

TEST_F(ShapeControls, ALayoutBringsItsOwnModeBack) {
  choose("Wave");
  ASSERT_EQ(warp().shape(), WarpShape::Wave);
  click("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze");
  frames(1);
  EXPECT_EQ(warp().shape(), warp().wraptype ? WarpShape::Arc : WarpShape::Squeeze);
}

// The shape holds over the warp task's restarts (a font, a new text), the bend slider bends
// it in the next frame, and the text is fitted into the capture area when a shape is chosen.
TEST_F(ShapeControls, TheCircleHoldsOverRestartsFollowsTheBendAndIsFittedWhenChosen) {
  slider("Bend").set_value(30);
  frames(1);
  choose("Circle");
  const Rect box = node("Editor/Box").rect().screen_rect();
  const Mat4 world = label().rect().world_matrix();
  for (const TextMesh& mesh : label().text_info().meshes)
    for (const Vec3& v : mesh.vertices) {
      const Vec3 p = world.multiply_point(v);
      EXPECT_TRUE(p.x >= box.x && p.x <= box.x_max() && p.y >= box.y && p.y <= box.y_max())
          << "a corner at (" << p.x << ", " << p.y << ") is outside the capture area";
    }
  const std::vector<Vec3> bent = label().text_info().meshes[0].vertices;
  click("Editor/Styling/Fonts/Scroll/Content/Font2");
  click("Editor/Styling/Fonts/Scroll/Content/Font1");
  frames(1);
  EXPECT_EQ(warp().shape(), WarpShape::Circle);
  EXPECT_EQ(label().text_info().meshes[0].vertices, bent) << "bent as a circle again";
  slider("Bend").set_value(10);
  frames(1);
  EXPECT_EQ(warp().CurveScale, 10);
  EXPECT_NE(label().text_info().meshes[0].vertices, bent);
}

TEST_F(ShapeControls, TheSpacingSliderSpacesTheLettersAndSaysByHowMuch) {
  EXPECT_EQ(view(kWarp + std::string("Spacing/Value")).text(), "0.00 em");
  EXPECT_EQ(slider("Spacing").min_value(), ShapeController::kTightest);
  EXPECT_EQ(slider("Spacing").max_value(), ShapeController::kWidest);
  const float before = label().text_info().meshes[0].bounds.max.x;
  slider("Spacing").set_value(0.25f);
  frames(1);
  EXPECT_EQ(label().letter_spacing(), 0.25f);
  EXPECT_EQ(view(kWarp + std::string("Spacing/Value")).text(), "+0.25 em");
  EXPECT_GT(label().text_info().meshes[0].bounds.max.x, before);
}

TEST(ShapeController, TheSpacingShowsTwoDecimalsWithItsSign) {
  const std::pair<float, const char*> cases[] = {
      {0, "0.00 em"},  {0.25f, "+0.25 em"},  {-0.2f, "-0.20 em"},
      {1, "+1.00 em"}, {-0.004f, "0.00 em"}, {0.126f, "+0.13 em"},
  };
  for (auto [ems, shown] : cases) EXPECT_EQ(ShapeController::format_spacing(ems), shown) << ems;
}

}  // namespace
}  // namespace brenvale
