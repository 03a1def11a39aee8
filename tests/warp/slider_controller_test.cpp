/*
 * Drives a small panel of three sliders wired to one warped text and checks what reaches that
 * text. Values go from a slider through the panel to the warp's CurveScale or the text's local
 * scale, and come out as percentages in the labels. The tests run a frame between moving a slider
 * and reading its effect, while a switch of mode is read at once. The fixture builds a fresh tree
 * for each of its tests; the start value's range test builds a barer one, and the number format is
 * checked without a screen.
 */
#include "warp/SliderController.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "support/TestScreen.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

// The warp panel wired as the editor wires it.
struct PanelFixture : ::testing::Test {
  std::unique_ptr<TestScreen> screen;
  // Both stay null until SetUp has built the screen and looked them up in its tree.
  SliderController* panel = nullptr;
  WarpTextExample* warp = nullptr;

  void SetUp() override {
    screen = std::make_unique<TestScreen>([](Node& c) {
      Node& holder = c.create_child("Holder");
      Node& text = holder.create_child("Text");
      text.add_component<RichTextLabel>().set_text("WARP");
      auto& w = text.add_component<WarpTextExample>();
      w.wrapcurv = WarpTextExample::default_curve();
      Node& p = c.create_child("Panel");
      // The range is set while the tree is built, before the panel puts in its start value: on a
      // slider still at 0 to 1, a start of -8.04 would end up as 0.
      auto slider = [&](const char* name, float min, float max) {
        auto& s = p.create_child(name).add_component<Slider>();
        s.set_min_value(min);
        s.set_max_value(max);
        return &s;
      };
      auto& sc = p.add_component<SliderController>();
      sc.Mainslider = slider("Main", -30, 30);
      sc.Xslider = slider("X", 0.2f, 3);
      sc.Yslider = slider("Y", 0.2f, 3);
      sc.curveLabel = &p.create_child("Curve").add_component<TextView>();
      sc.xText = &p.create_child("XText").add_component<TextView>();
      sc.yText = &p.create_child("YText").add_component<TextView>();
      sc.ANIM = &p.add_component<Animator>();
      sc.disableimg = &p.create_child("Disabled");
      sc.maintext = &text;
    });
    panel = screen->node("Panel").get_component<SliderController>();
    warp = screen->node("Holder/Text").get_component<WarpTextExample>();
  }
  std::string text(const char* name) {
    return screen->node(std::string("Panel/") + name).get_component<TextView>()->text();
  }
};

TEST_F(PanelFixture, StartSetsTheSlidersAndTheFirstFrameFollowsThem) {
  screen->frames(1);
  EXPECT_FLOAT_EQ(panel->Mainslider->value(), -8.040852f);
  EXPECT_FLOAT_EQ(warp->CurveScale, -8.040852f);
  // The label shows the bend as a share of the slider's end at 30: -8.04 / 0.3 is -26.8, rounded
  // to -27.
  EXPECT_EQ(text("Curve"), "-27 %");
  EXPECT_EQ(panel->Xslider->value(), 1);
  EXPECT_EQ(text("XText"), "");  // the scale is 1 already: no change, no label
}

// The start value of about -8.04 lies below the default range, so the slider reads 0, the range's
// lower end. The labels, the animator, the disabled image and the text are left unset here, so the
// first frame must also run without them.
TEST(SliderController, StartValueIsKeptOnlyIfTheEarlierRangeHoldsIt) {
  TestScreen s([](Node& c) {
    Node& t = c.create_child("T");
    t.add_component<RichTextLabel>().set_text("A");
    t.add_component<WarpTextExample>().wrapcurv = WarpTextExample::default_curve();
    auto& sc = c.create_child("P").add_component<SliderController>();
    sc.Mainslider = &c.create_child("M").add_component<Slider>();  // range 0 to 1
    sc.Xslider = &c.create_child("X").add_component<Slider>();
    sc.Yslider = &c.create_child("Y").add_component<Slider>();
  });
  s.frames(1);
  EXPECT_EQ(s.node("P").get_component<SliderController>()->Mainslider->value(), 0);
}

// Each label tells the change from the natural size, not the scale itself: 1.5 is 50% and 0.5 is
// -50%.
TEST_F(PanelFixture, StretchFollowsTheSlidersWithItsLabels) {
  screen->frames(1);
  panel->Xslider->set_value(1.5f);
  panel->Yslider->set_value(0.5f);
  screen->frames(1);
  Vec3 s = screen->node("Holder/Text").rect().local_scale();
  EXPECT_EQ(s.x, 1.5f);
  EXPECT_EQ(s.y, 0.5f);
  EXPECT_EQ(text("XText"), "50%");
  EXPECT_EQ(text("YText"), "-50%");
}

TEST_F(PanelFixture, SwitchingModesSetsEverythingTogether) {
  screen->frames(1);
  panel->switchstatebutton();  // to deform
  EXPECT_TRUE(panel->state);
  EXPECT_FALSE(warp->wraptype);
  EXPECT_TRUE(panel->ANIM->get_bool("state"));
  EXPECT_TRUE(panel->disableimg->active_self());
  EXPECT_FALSE(panel->Mainslider->interactable());
  EXPECT_EQ(warp->CurveScale, 3);
  // A value put on the locked slider does not reach the bend.
  panel->Mainslider->set_value(20);
  // The value 20 is within the slider's range, so only the deform mode keeps it from the warp; the
  // frames give the panel its chance to copy it.
  screen->frames(2);
  EXPECT_EQ(warp->CurveScale, 3);
  panel->switchstatebutton();  // back to wrap: the slider is reset to 1
  EXPECT_EQ(panel->Mainslider->value(), 1);
  screen->frames(1);
  EXPECT_EQ(warp->CurveScale, 1);
  // 1 / 0.3 is 3.33, shown with two digits.
  EXPECT_EQ(text("Curve"), "03 %");
}

// Setting the mode directly must also update the panel's own state and the animator's flag. With a
// stale state, the next toggle would go to deform a second time instead of back to wrap.
TEST_F(PanelFixture, SetWrapTypeFalseThenOneToggleGoesToWrap) {
  screen->frames(1);
  panel->setwraptype(false);
  EXPECT_TRUE(panel->state);
  EXPECT_TRUE(panel->ANIM->get_bool("state"));
  panel->switchstatebutton();
  EXPECT_TRUE(warp->wraptype);
  EXPECT_FALSE(panel->state);
}

// A number that is no number must not reach the warp: with an empty text the warp's exact
// change check would never settle. Each slider keeps its value and its range.
TEST_F(PanelFixture, SlidersRefuseNonFiniteValuesAndRanges) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  screen->frames(1);
  screen->node("Holder/Text").get_component<RichTextLabel>()->set_text("");
  screen->frames(1);
  struct {
    Slider* slider;
    float value;
  } cases[] = {{panel->Mainslider.get(), kNaN},
               {panel->Mainslider.get(), kInf},
               {panel->Mainslider.get(), -kInf},
               {panel->Xslider.get(), kNaN},
               {panel->Yslider.get(), kInf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider->node().name() + " " + std::to_string(c.value));
    // Read afresh for each case, so that a refused value is compared with what the slider held
    // just before it.
    const float value = c.slider->value(), min = c.slider->min_value(), max = c.slider->max_value();
    c.slider->set_value(c.value);
    c.slider->set_min_value(c.value);
    c.slider->set_max_value(c.value);
    // This one is an ASSERT so that the test ends here, before the frames below, if a bad value
    // got in. NaN is unequal even to itself, so an exact check for change would see one every
    // time.
    ASSERT_EQ(c.slider->value(), value);
    EXPECT_EQ(c.slider->min_value(), min);
    EXPECT_EQ(c.slider->max_value(), max);
    screen->frames(2);
    EXPECT_EQ(warp->CurveScale, panel->Mainslider->value());
    EXPECT_EQ(screen->node("Holder/Text").rect().local_scale().x, panel->Xslider->value());
  }
}

// Halves round away from zero, so 2.5 gives 03 and -2.5 gives -03. The minus sign comes on top of
// the two digits, a value that rounds to zero loses it (-0.4 gives 00), and 100 keeps all three
// digits.
TEST(SliderController, FormatsLikeTheDoubleZeroPattern) {
  struct {
    float in;
    const char* out;
  } cases[] = {{3.3f, "03"},    {-26.8f, "-27"}, {100, "100"},   {0.4f, "00"},
               {-0.4f, "00"},   {2.5f, "03"},    {-2.5f, "-03"}, {-8.040852f / 0.3f, "-27"},
               {1 / 0.3f, "03"}};
  for (auto [in, out] : cases) EXPECT_EQ(SliderController::format00(in), out) << in;
}

}  // namespace
}  // namespace brenvale
