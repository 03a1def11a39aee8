/*
 * Exercises the workspace controller on a built editor screen: applying presets, fading the text,
 * showing typed words, switching pages, opening links, dumping and the three touch gestures.
 * EditorWorld supplies the screen and pointers to its parts; a test calls the controller, runs
 * frames where a change arrives later, then reads the text, sliders or log. The controllers
 * publish themselves and the chosen preset through static fields, so one world is used at a time
 * and reloads are checked for leftovers. The gesture fixtures activate the recognisers in SetUp,
 * then play touches through the engine or step a host of their own.
 */
#include "workspace/Uimanager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/gesture/PinchGestureRecognizer.hpp"
#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"
#include "platform/engine/gesture/TwistGestureRecognizer.hpp"
#include "platform/host/SceneDump.hpp"
#include "platform/services/system/LinkOpener.hpp"
#include "support/EditorFixture.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {
namespace {

using test_support::EditorWorld;

struct UimanagerTest : test_support::EditorFixture {
  EditorWorld& s() { return *screen; }
};

// Fading and restoring must reach the whole gradient, so a single corner left behind fails here.
void expect_alpha(const ColorGradient& g, float a) {
  EXPECT_FLOAT_EQ(g.top_left.a, a);
  EXPECT_FLOAT_EQ(g.top_right.a, a);
  EXPECT_FLOAT_EQ(g.bottom_left.a, a);
  EXPECT_FLOAT_EQ(g.bottom_right.a, a);
}

TEST_F(UimanagerTest, WrapPresetPlacesTheTextAndKeepsItsAmountOnTheMainSlider) {
  // An odd scale beforehand shows that the preset resets the holder to 1 rather than finding it
  // there.
  s().textrect().set_local_scale({3, 3, 3});
  s().ui->setoptions(*s().wrap_preset);
  EXPECT_EQ(s().textrect().local_scale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(s().textrect().anchored_position(), (Vec2{-20, 70}));
  EXPECT_NEAR(s().textrect().local_euler().z, 15, 1e-3);
  EXPECT_EQ(Uimanager::ok.get(), s().wrap_preset);
  EXPECT_EQ(switchcolor::DEFAULT, s().wrap_preset->color);
  EXPECT_EQ(s().label->color_gradient(), s().wrap_preset->color);
  EXPECT_EQ(s().ui->g, s().wrap_preset->color);
  // setwraptype(true) put 1 on the slider; the preset's amount comes after it.
  EXPECT_FLOAT_EQ(s().panel->Mainslider->value(), 12.5f);
  EXPECT_TRUE(s().panel->Mainslider->interactable());
  EXPECT_TRUE(s().warp->wraptype);
  // The slider holds the amount as soon as setoptions returns; the bend is read after a frame has
  // run.
  s().frames(1);
  EXPECT_FLOAT_EQ(s().warp->CurveScale, 12.5f);
  // The sliders stretch the label's own rectangle, not the holder the preset placed.
  EXPECT_EQ(s().node("TextRect/Text").rect().local_scale(), (Vec3{1.4f, 0.8f, 1}));
  EXPECT_EQ(s().textrect().local_scale(), (Vec3{1, 1, 1}));
}

// The locked bend slider shows a deform preset's amount too, and the bend stays 3: the amount
// reaches neither the bend nor the label, and going back to wrap mode puts 1 on the slider.
TEST_F(UimanagerTest, DeformPresetPutsItsAmountOnTheLockedSliderAndKeepsTheBendAtThree) {
  // A bend of 20 first gives the label a known text to keep, and makes a bend of 3 afterwards a
  // real change.
  s().panel->Mainslider->set_value(20);
  s().frames(1);
  const std::string label = s().panel->curveLabel->text();
  ASSERT_FLOAT_EQ(s().warp->CurveScale, 20);
  s().ui->setoptions(*s().deform_preset);
  s().frames(2);
  EXPECT_FALSE(s().warp->wraptype);
  EXPECT_EQ(s().warp->CurveScale, 3);
  EXPECT_FLOAT_EQ(s().panel->Mainslider->value(), s().deform_preset->angelScaleFactor);
  EXPECT_EQ(s().panel->curveLabel->text(), label);
  EXPECT_FALSE(s().panel->Mainslider->interactable());
  EXPECT_TRUE(s().panel->disableimg->active_self());

  // Back in wrap mode the slider is live again: its 1 shows at once and becomes the bend in the
  // next frame.
  s().panel->switchstatebutton();
  EXPECT_FLOAT_EQ(s().panel->Mainslider->value(), 1);
  s().frames(1);
  EXPECT_FLOAT_EQ(s().warp->CurveScale, 1);
  EXPECT_EQ(s().panel->curveLabel->text(), "03 %");
}

// The whole screen after applying a preset some number of times: its dump and its pixels.
// Each screen is made and used before the next, as the static instances point at the newest.
std::pair<nlohmann::json, std::vector<std::uint8_t>> after_applying(options* EditorWorld::*preset,
                                                                    int times) {
  EditorWorld s;
  // The preset is named by a pointer to member because each world owns its own preset objects; a
  // plain pointer would belong to some other world.
  for (int i = 0; i < times; ++i) s.ui->setoptions(*(s.*preset));
  s.frames(2);
  const Texture& frame = s.engine.frame_buffer();
  // The pixels are copied out here because the frame buffer goes away with this local world.
  return {SceneDump::node(*s.engine.find("Canvas"), -1),
          {frame.data(), frame.data() + frame.size_bytes()}};
}

TEST_F(UimanagerTest, ApplyingAPresetTwiceGivesTheSameScreenAsOnce) {
  for (auto preset : {&EditorWorld::wrap_preset, &EditorWorld::deform_preset}) {
    auto once = after_applying(preset, 1);
    auto twice = after_applying(preset, 2);
    EXPECT_EQ(once.first, twice.first);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole screens of bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(once.second == twice.second);
  }
}

// Each call logs the angle it finds. The first finds 0, the second finds the 15 that the wrap
// preset left, and the deform preset's own turn then reads as 350, the same direction as -10.
TEST_F(UimanagerTest, LogsTheRotationFromBeforeThePresetTurnedTheText) {
  s().ui->setoptions(*s().wrap_preset);
  s().ui->setoptions(*s().deform_preset);
  auto lines = s().engine.log().lines();
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "(0.0, 0.0, 0.0)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "(0.0, 0.0, 15.0)"), texts.end());
  EXPECT_NEAR(s().textrect().local_euler().z, 350, 1e-3);
}

// A preset number that is no number is refused with a log line: what it would set keeps its
// value, and the rest of the preset is applied.
TEST_F(UimanagerTest, PresetsRefuseNonFiniteValues) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* field;
    // Breaks exactly one field of the preset, the one named in field.
    std::function<void(options&)> spoil;
  } cases[] = {
      {"position", [&](options& o) { o.position.x = kNaN; }},
      {"rotation", [&](options& o) { o.rotation.z = kInf; }},
      {"scale.x", [&](options& o) { o.scale.x = kNaN; }},
      {"scale.y", [&](options& o) { o.scale.y = -kInf; }},
      {"angelScaleFactor", [&](options& o) { o.angelScaleFactor = kNaN; }},
  };
  s().label->set_text("");  // the warp would spin on a non-finite bend with nothing to bend
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The deform preset comes first in every round, so a refused field has a finite earlier value
    // to keep, and what the previous round left is overwritten.
    s().ui->setoptions(*s().deform_preset);
    s().frames(1);
    const Vec2 position = s().textrect().anchored_position();
    const float turn = s().textrect().local_euler().z;
    const float x = s().panel->Xslider->value(), y = s().panel->Yslider->value();
    options& preset = *s().wrap_preset;
    // The preset object is shared by all rounds, so its good values are kept here, both to compare
    // with and to put back at the end of the round.
    struct {
      Vec2 position;
      Vec3 rotation;
      Vec2 scale;
      float angelScaleFactor;
      ColorGradientPtr color;
    } const good{preset.position, preset.rotation, preset.scale, preset.angelScaleFactor,
                 preset.color};
    c.spoil(preset);
    // Only log lines after this mark count; otherwise a message from an earlier round could
    // satisfy the check.
    const std::size_t mark = s().engine.log().size();
    s().ui->setoptions(preset);
    s().frames(2);
    bool named = false;
    for (const auto& l : s().engine.log().lines_since(mark))
      named = named || l.text.find(std::string("non-finite ") + c.field) != std::string::npos;
    EXPECT_TRUE(named);
    const std::string f = c.field;
    // In each check the spoiled field must show the value from before the call, and the other
    // fields the preset's own.
    EXPECT_EQ(s().textrect().anchored_position(), f == "position" ? position : good.position);
    EXPECT_NEAR(s().textrect().local_euler().z, f == "rotation" ? turn : good.rotation.z, 1e-3);
    EXPECT_EQ(s().panel->Xslider->value(), f == "scale.x" ? x : good.scale.x);
    EXPECT_EQ(s().panel->Yslider->value(), f == "scale.y" ? y : good.scale.y);
    // A refused amount leaves 1, not the deform preset's amount, because switching to wrap mode
    // has already put 1 on the slider by then.
    EXPECT_EQ(s().panel->Mainslider->value(), f == "angelScaleFactor" ? 1 : good.angelScaleFactor);
    EXPECT_TRUE(std::isfinite(s().warp->CurveScale));
    EXPECT_EQ(s().label->color_gradient(), good.color);  // the rest applies
    // Undo the damage, or the next round would start with two bad fields.
    preset.position = good.position;
    preset.rotation = good.rotation;
    preset.scale = good.scale;
    preset.angelScaleFactor = good.angelScaleFactor;
  }
}

TEST_F(UimanagerTest, OutlineColourGoesOnTheFontsSharedMaterial) {
  s().ui->setoptions(*s().wrap_preset);
  // The preset stores its outline colour as the bytes 20, 40, 200, 255; the material holds them
  // divided by 255, so 20 becomes about 0.078.
  Color want{20 / 255.0f, 40 / 255.0f, 200 / 255.0f, 1};
  EXPECT_EQ(s().label->material()->color("_OutlineColor"), want);
  // Another text of the same font draws with the same material.
  EXPECT_EQ(s().other_label->material()->color("_OutlineColor"), want);
}

TEST_F(UimanagerTest, FadeShowsWhereverThePresetObjectIsHeld) {
  s().ui->setoptions(*s().wrap_preset);
  ColorGradientPtr shared = s().wrap_preset->color;
  s().red->color = shared;  // a swatch holding the same object
  s().ui->changetoalpha();
  // The fade writes into the shared gradient object instead of giving the text a faded copy. That
  // is why the default gradient and the swatch, which hold the same pointer, change with it.
  EXPECT_EQ(s().ui->g, shared);
  expect_alpha(*shared, 0.2f);
  EXPECT_EQ(switchcolor::DEFAULT.get(), shared.get());
  EXPECT_EQ(s().red->color.get(), shared.get());
  s().frames(1);  // the text redraws with the faded corners
  for (const Color& c : s().label->text_info().meshes[0].colors) EXPECT_FLOAT_EQ(c.a, 0.2f);
  s().ui->changetocolortonormal();
  expect_alpha(*shared, 1);
}

TEST_F(UimanagerTest, RestoringWorksOnWhatGHoldsNotOnTheTextsPreset) {
  s().ui->changetoalpha();
  ColorGradientPtr faded = s().ui->g;
  // This gradient's alpha of 0.5 would reveal a restore that worked on whatever the text happens
  // to wear.
  auto other = std::make_shared<ColorGradient>(ColorGradient::solid({0, 1, 0, 0.5f}));
  s().label->set_color_gradient(other);
  s().ui->changetocolortonormal();
  expect_alpha(*faded, 1);
  expect_alpha(*other, 0.5f);
  // Restoring also hands the text the gradient kept in g, replacing the one set in between.
  EXPECT_EQ(s().label->color_gradient(), faded);
}

// With g still null there is nothing to restore, and the call must neither fail nor clear the
// text's gradient.
TEST_F(UimanagerTest, RestoringBeforeAnyPresetOrFadeLeavesTheTextAlone) {
  s().ui->changetocolortonormal();
  EXPECT_EQ(s().label->color_gradient(), s().text_preset);
  EXPECT_EQ(s().ui->g, nullptr);
}

// Upper-casing depends on the locale and can change the length: Turkish i becomes a dotted
// capital, and the six letters of straße become the seven of STRASSE.
TEST(Uimanager, SetmeshUpperCasesByTheCurrentCultureAndBendsTheNewText) {
  struct {
    const char* locale;
    const char* typed;
    const char* shown;
  } cases[] = {{"tr_TR", "istanbul", "İSTANBUL"},
               {"en_US", "istanbul", "ISTANBUL"},
               {"de_DE", "straße", "STRASSE"},
               {"en_US", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
    // Each locale needs a world of its own because it is given at construction, so this test does
    // without the fixture.
    EditorWorld s(c.locale);
    s.ui->editext->set_text(c.typed);
    s.ui->setmesh();
    EXPECT_EQ(s.label->text(), c.shown);
    // Bent inside the call: the mesh holds the new text and is not the unbent one.
    TextInfo bent = s.label->text_info();
    // No rebuild may be pending, since a later one would replace the bent mesh with a flat one.
    EXPECT_FALSE(s.label->properties_changed());
    // Rebuilding by hand yields the unbent mesh of the same text. The earlier mesh was copied by
    // value, so it is still there to compare with.
    s.label->force_mesh_update();
    const TextInfo& fresh = s.label->text_info();
    EXPECT_EQ(bent.character_count, fresh.character_count);
    // Empty text has no characters to bend, so the two meshes would have nothing to differ in.
    if (fresh.character_count > 0) {
      EXPECT_NE(bent.meshes[0].vertices, fresh.meshes[0].vertices);
    }
  }
}

TEST_F(UimanagerTest, ChangepackShowsOnePageAndMakesItTheContentEvenWhenShown) {
  Node& page0 = s().node("Presets/Page0");
  Node& page1 = s().node("Presets/Page1");
  ScrollView& scroll = *s().ui->scrolrect;
  s().ui->changepack(1);
  EXPECT_FALSE(page0.active_self());
  EXPECT_TRUE(page1.active_self());
  EXPECT_EQ(scroll.content(), &page1);
  // The content is pointed back at page 0 while page 1 stays active, so the second call has only
  // the content to repair and may not stop early because the page is already shown.
  scroll.set_content(&page0);
  s().ui->changepack(1);
  EXPECT_TRUE(page1.active_self());
  EXPECT_EQ(scroll.content(), &page1);
}

TEST_F(UimanagerTest, RateusShowsThePanelAfterFourSecondsExactly) {
  Node& rate = *s().ui->Rateuspanel;
  s().ui->start_task(s().ui->rateus());
  // The wait counts from the first frame, so these four run at 0, 1, 2 and 3 seconds and must all
  // leave the panel hidden. The fifth is the first at four seconds.
  for (int second = 0; second < 4; ++second) {
    s().engine.frame(1.0);
    EXPECT_FALSE(rate.active_self()) << "after " << second + 1 << " frames";
  }
  s().engine.frame(1.0);  // the frame at four seconds
  EXPECT_TRUE(rate.active_self());
}

TEST_F(UimanagerTest, OpenurlGoesThroughTheLinkServiceOrTheLog) {
  s().ui->openurl("https://example.com/app");
  EXPECT_TRUE(
      s().engine.log().contains("openurl: no link service to open https://example.com/app"));
  std::vector<std::vector<std::string>> launched;
  s().engine.provide(
      std::make_shared<LinkOpener>(s().engine.log(), [&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        // An empty Result reports success, so no program is started by the test.
        return Result<void>{};
      }));
  s().ui->openurl("https://example.com/app");
  ASSERT_EQ(launched.size(), 1u);
  // The link is the last argument of the command; what stands before it is left open.
  EXPECT_EQ(launched[0].back(), "https://example.com/app");
}

TEST_F(UimanagerTest, SetspriteTakesATextureOrAnotherViewsTexture) {
  auto a = std::make_shared<Texture>(2, 2, PixelFormat::RGBA32);
  auto b = std::make_shared<Texture>(4, 4, PixelFormat::RGBA32);
  s().ui->setsprite(a);
  EXPECT_EQ(s().ui->mainLogo->texture(), a);
  RawImageView other;
  other.set_texture(b);
  s().ui->setsprite(other);
  EXPECT_EQ(s().ui->mainLogo->texture(), b);
}

TEST_F(UimanagerTest, DumpShowsFieldsAndReferencesByPath) {
  // A preset is applied first so that ok and g have something to show in the dump.
  s().ui->setoptions(*s().wrap_preset);
  nlohmann::json out;
  s().ui->dump(out);
  EXPECT_EQ(out["maintext"], "Canvas/TextRect/Text");
  EXPECT_EQ(out["textrect"], "Canvas/TextRect");
  EXPECT_EQ(out["ok"], "Canvas/Presets/Page0/Arch");
  EXPECT_EQ(out["packs"][1], "Canvas/Presets/Page1");
  EXPECT_EQ(out["temporarylogo"], "TempCashe");
  EXPECT_EQ(out["saved"], false);
  EXPECT_EQ(out["an"], nullptr);
  EXPECT_FLOAT_EQ(out["g"]["top_left"][2].get<float>(), 1);
  nlohmann::json preset;
  s().wrap_preset->dump(preset);
  EXPECT_EQ(preset["wraptype"], true);
  EXPECT_EQ(preset["textmeshcolor"], (nlohmann::json{20, 40, 200, 255}));
}

// Gestures: real recognisers on the engine's gesture host, fed synthetic touches.
struct UimanagerGestures : UimanagerTest {
  // The base SetUp has to come first, as it makes the screen whose controller is activated here.
  void SetUp() override {
    UimanagerTest::SetUp();
    s().ui->Activategesture();
  }
  GestureHost& host() { return *s().host; }
  // The text's pivot in screen pixels, plus an offset in canvas units.
  Vec2 on_text(Vec2 canvas_offset = {}) {
    return s().screen_point(s().textrect().anchored_position() + canvas_offset);
  }
  // Screen pixels to canvas units, worked out from the screen's size and the canvas's scale.
  static Vec2 to_canvas(Vec2 screen) {
    // (240, 427) is the middle of the screen, where the canvas has its origin. Working this out
    // apart from screen_point keeps the drag checks from relying on the same conversion twice.
    return (screen - Vec2{240, 427}) * (1 / test_support::kCanvasScale);
  }
  // Plays the script frame by frame, calling after(frame index, last finger 0 position).
  void play(const GestureScript::Frames& frames,
            const std::function<void(std::size_t, Vec2)>& after = {}) {
    // Declared outside the loop, so in a frame without an event for finger 0 the callback still
    // gets its last known place.
    Vec2 finger;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      for (const InputEvent& e : frames[i]) {
        if (e.touch_id == 0) finger = e.position;
        s().engine.post_input(e);
      }
      // Events are posted before the frame runs, so the callback sees the text after the
      // controller has answered this frame's touches.
      s().engine.frame();
      if (after) after(i, finger);
    }
  }
};

// Every static of the editor's controllers is left as at class start by a reload.
void expect_statics_at_start() {
  EXPECT_FALSE(Uimanager::ok);
  EXPECT_EQ(Uimanager::rewardedKey, "");
  EXPECT_EQ(switchcolor::DEFAULT, nullptr);
  EXPECT_FALSE(switchcolor::gradiant);
  EXPECT_EQ(switchcolor::selectednumber, 1);
  EXPECT_FALSE(switchcolor::color1g);
  EXPECT_FALSE(switchcolor::color2g);
}

TEST_F(UimanagerTest, ReloadingTheScreenLeavesNoStaticOnTheOldOne) {
  // These calls and the key set by hand move the statics away from their starting values; without
  // that, a reload that reset nothing would pass too.
  s().ui->setoptions(*s().wrap_preset);
  s().red->GRADIAN();
  s().red->changecol();
  s().blue->changecol();
  Uimanager::rewardedKey = "crown";
  s().engine.load_screen(1);  // the same editor, built afresh
  // The rebuilt screen's components must be the ones published; an instance still naming the old
  // screen would point at destroyed objects.
  EXPECT_EQ(Uimanager::instance.get(), s().ui);
  EXPECT_EQ(WarpTextExample::instance.get(), s().warp);
  EXPECT_EQ(SliderController::instance.get(), s().panel);
  expect_statics_at_start();
  s().frames(1);
  s().green->changecol();  // one colour for the whole text, as on a first start
  EXPECT_EQ(*s().swatch_preset, ColorGradient::solid({0, 1, 0, 1}));

  // A screen without an editor has no new controller to overwrite the statics, so here the old
  // ones must clear them as they go.
  s().engine.register_screen(2, "empty", [](Node&) {});
  s().engine.load_screen(2);
  EXPECT_FALSE(Uimanager::instance);
  EXPECT_FALSE(WarpTextExample::instance);
  EXPECT_FALSE(SliderController::instance);
  expect_statics_at_start();
}

TEST_F(UimanagerTest, RemovingAControllerThatIsNoLongerTheInstanceKeepsTheInstance) {
  Node& original = s().node("Editor");
  // The clone goes under the same parent and takes over the static instance while the original is
  // still alive.
  Uimanager& copy = *original.instantiate(*original.parent()).get_component<Uimanager>();
  ASSERT_EQ(Uimanager::instance.get(), &copy);  // a clone's node is created at once
  // The original is torn down after the clone has taken over, so its clean-up may clear the
  // instance only if that is still itself.
  original.destroy();
  s().frames(1);
  EXPECT_EQ(Uimanager::instance.get(), &copy);
  copy.node().destroy();
  s().frames(1);
  EXPECT_FALSE(Uimanager::instance);
}

// The same kind of pinch that scales the text in the gesture tests must do nothing here: the hint
// stays up and the gestures-on marker stays hidden.
TEST_F(UimanagerTest, GesturesAreOffUntilActivated) {
  s().play(GestureScript::pinch(s().screen_point({0, 40}), 2, 8, 200));
  EXPECT_EQ(s().textrect().local_scale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(s().ui->gesturtuto->active_self());
  EXPECT_FALSE(s().ui->fingergestue_gameobject->active_self());
}

TEST_F(UimanagerGestures, PinchByTwoTwiceScalesFourTimesInEveryAxisAndHidesTheHint) {
  // Uneven scales show that the pinch multiplies each axis and does not set them alike: 1.5, 0.5,
  // 1 become 3, 1, 2 and then 6, 2, 4.
  s().textrect().set_local_scale({1.5f, 0.5f, 1});
  play(GestureScript::pinch(on_text(), 2, 8, 200));
  EXPECT_FALSE(s().ui->gesturtuto->active_self());
  Vec3 once = s().textrect().local_scale();
  EXPECT_NEAR(once.x, 3, 1e-3);
  EXPECT_NEAR(once.y, 1, 1e-3);
  EXPECT_NEAR(once.z, 2, 1e-3);
  play(GestureScript::pinch(on_text(), 2, 8, 200));
  Vec3 twice = s().textrect().local_scale();
  EXPECT_NEAR(twice.x, 6, 1e-3);
  EXPECT_NEAR(twice.y, 2, 1e-3);
  EXPECT_NEAR(twice.z, 4, 1e-3);
}

TEST_F(UimanagerGestures, TwistByAQuarterTurnAddsNinetyDegreesAboutZ) {
  // Starting at 10 degrees tells adding from setting: 10 + 90 = 100.
  s().textrect().set_local_euler({0, 0, 10});
  play(GestureScript::twist(on_text(), 90, 6, 200));
  EXPECT_NEAR(s().textrect().local_euler().z, 100, 0.01);
  EXPECT_EQ(s().textrect().local_scale(), (Vec3{1, 1, 1}));  // the spread never changed
}

TEST_F(UimanagerGestures, DragKeepsTheFingerThirtyUnitsRightOfTheText) {
  int checked = 0;
  // The finger goes down 30 units right of the pivot and ends at (-30, -100). Keeping that
  // distance, the text must end at (-60, -100).
  auto frames = GestureScript::drag(on_text({30, 0}), s().screen_point({-30, -100}), 8, 2);
  play(frames, [&](std::size_t, Vec2 finger) {
    // Until the press is recognised the text stands still, so the distance means nothing yet.
    if (!s().ui->longPressGesture->executing()) return;
    Vec2 kept = to_canvas(finger) - s().textrect().anchored_position();
    EXPECT_NEAR(kept.x, 30, 1e-3);
    EXPECT_NEAR(kept.y, 0, 1e-3);
    ++checked;
  });
  // Guards against a drag that was never recognised, in which case the checks in the callback
  // would not have run at all.
  EXPECT_GE(checked, 8);
  EXPECT_NEAR(s().textrect().anchored_position().x, -60, 1e-3);
  EXPECT_NEAR(s().textrect().anchored_position().y, -100, 1e-3);
  EXPECT_EQ(s().ui->offset, (Vec2{30, 0}));
}

TEST_F(UimanagerGestures, PinchAndDragTogetherMoveAndScaleInTheSameFrames) {
  // Finger 0 presses on the text; finger 1 lands once the press has begun and both slide
  // right, finger 1 faster, so the spread grows while finger 0 drags.
  Vec2 f0 = on_text({30, 0});
  Vec2 f1 = f0 + Vec2{100, 0};
  GestureScript::Frames frames;
  frames.push_back({{InputEvent::Kind::TouchDown, 0, f0}});
  // Two frames without events give the press time to begin while finger 0 is alone; two fingers at
  // once would be too many for it.
  frames.emplace_back();
  frames.emplace_back();
  frames.push_back({{InputEvent::Kind::TouchDown, 1, f1}});
  // Each step moves finger 0 by 4 pixels and finger 1 by 14, so the gap grows by 10, from 100 to
  // 200 over the ten steps. Both move down alike, which keeps the line between them level and adds
  // no twist.
  for (int i = 1; i <= 10; ++i)
    frames.push_back({{InputEvent::Kind::TouchMove, 0, f0 + Vec2{4.0f * i, -6.0f * i}},
                      {InputEvent::Kind::TouchMove, 1, f1 + Vec2{14.0f * i, -6.0f * i}}});
  frames.push_back({{InputEvent::Kind::TouchUp, 0, f0 + Vec2{40, -60}},
                    {InputEvent::Kind::TouchUp, 1, f1 + Vec2{140, -60}}});
  int both = 0;
  Vec3 scale = s().textrect().local_scale();
  Vec2 position = s().textrect().anchored_position();
  play(frames, [&](std::size_t, Vec2 finger) {
    Vec3 new_scale = s().textrect().local_scale();
    Vec2 new_position = s().textrect().anchored_position();
    // Only frames in which scale and position both changed count, which proves that the gestures
    // run side by side and not in turn.
    if (!(new_scale == scale) && !(new_position == position)) {
      ++both;
      Vec2 kept = to_canvas(finger) - new_position;
      EXPECT_NEAR(kept.x, 30, 1e-3);
      EXPECT_NEAR(kept.y, 0, 1e-3);
    }
    scale = new_scale;
    position = new_position;
  });
  EXPECT_GE(both, 5);
  // The bound is well below the doubled finger gap, as growth before the pinch is recognised need
  // not count.
  EXPECT_GT(scale.x, 1.2f);
}

TEST_F(UimanagerGestures, TextFadesWhileAGestureRunsAndIsOpaqueOnEveryCornerAfterIt) {
  // The corners start at 0.5 to show that the end of a gesture makes them fully opaque and does
  // not bring back the earlier alpha.
  for (Color* c : {&s().text_preset->top_left, &s().text_preset->top_right,
                   &s().text_preset->bottom_left, &s().text_preset->bottom_right})
    c->a = 0.5f;
  auto frames = GestureScript::pinch(on_text(), 1.5f, 8, 200);
  bool faded = false;
  play(frames, [&](std::size_t i, Vec2) {
    // Frames before the pinch is recognised are skipped, and so is the last one, where the fingers
    // lift and the fade ends.
    if (i + 1 == frames.size() || !s().ui->scaleGesture->executing()) return;
    EXPECT_EQ(s().label->color_gradient(), s().text_preset);
    expect_alpha(*s().text_preset, 0.2f);
    faded = true;
  });
  EXPECT_TRUE(faded);
  EXPECT_EQ(s().label->color_gradient(), s().text_preset);
  expect_alpha(*s().text_preset, 1);
}

TEST_F(UimanagerGestures, DisableThenActivateRegistersThreeNewRecognisers) {
  EXPECT_EQ(host().size(), 3u);
  EXPECT_TRUE(host().enabled());
  EXPECT_TRUE(s().ui->fingergestue_gameobject->active_self());
  // Holding the old recognisers by shared_ptr keeps them alive, so a new one cannot land at a
  // freed address and look like the old one.
  std::vector<std::shared_ptr<GestureRecognizer>> old = {
      s().ui->scaleGesture, s().ui->rotateGesture, s().ui->longPressGesture};
  s().ui->disablegesture();
  EXPECT_EQ(host().size(), 0u);
  EXPECT_FALSE(host().enabled());
  s().ui->Activategesture();
  EXPECT_EQ(host().size(), 3u);
  EXPECT_TRUE(host().enabled());
  std::vector<GestureRecognizer*> now = {s().ui->scaleGesture.get(), s().ui->rotateGesture.get(),
                                         s().ui->longPressGesture.get()};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(now[i], old[i].get());
    EXPECT_TRUE(host().contains(*now[i]));
  }
  // Activating again replaces them: a pinch must not be applied twice.
  s().ui->Activategesture();
  // Three and not six: the previous set has been taken off the host. With both sets listening, the
  // pinch below would scale by 4 instead of 2.
  EXPECT_EQ(host().size(), 3u);
  play(GestureScript::pinch(on_text(), 2, 8, 200));
  EXPECT_NEAR(s().textrect().local_scale().x, 2, 1e-3);
}

TEST_F(UimanagerGestures, TheHostOutlivesTheWorkspaceWithoutItsRecognisers) {
  // The touch point is worked out while the workspace still exists. The text sits outside the
  // Editor node, so it survives and can be checked after the pinch.
  Vec2 at = on_text();
  s().node("Editor").destroy();
  s().frames(1);
  EXPECT_EQ(host().size(), 0u);
  play(GestureScript::pinch(at, 2, 8, 200));
  EXPECT_EQ(s().textrect().local_scale(), (Vec3{1, 1, 1}));
}

// The workspace's recognisers on a host the test drives by hand, so that a finger can also be
// cancelled or taken away, which the input module never does.
struct UimanagerFadeEnds;
// One way for a running gesture to stop. It receives the fixture, since some ways act on the
// fingers and others on the controller or its node.
struct FadeEnd {
  const char* name;
  std::function<void(UimanagerFadeEnds&)> end;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const FadeEnd& c, std::ostream* os) {
  *os << c.name;
}

// The fixture takes a parameter for the TEST_P below and also serves a plain TEST_F, which
// therefore must not call GetParam().
struct UimanagerFadeEnds : UimanagerTest, ::testing::WithParamInterface<FadeEnd> {
  // The fingers as the hand-driven host sees them; tests change this list between updates.
  std::vector<Touch> touches;
  std::shared_ptr<GestureHost> hand;

  void SetUp() override {
    UimanagerTest::SetUp();
    // The return type is spelled out as a reference, so the host is handed this very list and not
    // a copy of it.
    hand = std::make_shared<GestureHost>([this]() -> const std::vector<Touch>& { return touches; },
                                         s().engine.clock());
    // The host is provided before Activategesture runs, so that the recognisers register with this
    // one and not with the engine's.
    s().engine.provide<GestureHost>(hand);
    // The text then wears the preset's gradient, which is also the default gradient.
    s().ui->setoptions(*s().wrap_preset);
    s().ui->Activategesture();
  }
  // A frame (time passes), then one update of the host.
  void step() {
    // The engine's frame moves on the clock that the host shares, so a press can reach its hold
    // time.
    s().engine.frame();
    hand->update();
    // A finger begins once. Left at Began, it would count as a new touch in each update.
    for (Touch& t : touches) t.phase = TouchPhase::Stationary;
  }
  // Fingers go down on the text and stay there for a few updates.
  void press(int fingers) {
    Vec2 at = s().screen_point(s().textrect().anchored_position());
    for (int i = 0; i < fingers; ++i) {
      Vec2 p = at + Vec2{60.0f * static_cast<float>(i), 0};
      touches.push_back({i + 1, TouchPhase::Began, p, p, {}});
    }
    // Three updates are enough for a single finger's press to start, which the tests assert before
    // they go on.
    for (int i = 0; i < 3; ++i) step();
  }
  // Unlike step(), this leaves the phase as set, since a lifted or cancelled finger must not turn
  // back into a resting one.
  void every_finger(TouchPhase phase) {
    for (Touch& t : touches) t.phase = phase;
    s().engine.frame();
    hand->update();
  }
  // Read through the preset, which lies outside the Editor node, so it can still be checked once
  // the workspace is gone.
  const ColorGradient& preset() const { return *screen->wrap_preset->color; }
};

TEST_P(UimanagerFadeEnds, TheTextAndEveryHolderOfItsPresetAreOpaqueAgain) {
  press(1);
  ASSERT_TRUE(s().ui->longPressGesture->executing());
  // Text, default and preset hold one gradient object, so checking the preset's alpha covers all
  // of them.
  ASSERT_EQ(s().label->color_gradient(), s().wrap_preset->color);
  ASSERT_EQ(switchcolor::DEFAULT, s().wrap_preset->color);
  expect_alpha(preset(), 0.2f);
  GetParam().end(*this);
  expect_alpha(preset(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayAGestureEnds, UimanagerFadeEnds,
    ::testing::Values(FadeEnd{"TheFingerLifts",
                              [](UimanagerFadeEnds& f) { f.every_finger(TouchPhase::Ended); }},
                      FadeEnd{"TheFingerIsCancelled",
                              [](UimanagerFadeEnds& f) { f.every_finger(TouchPhase::Cancelled); }},
                      FadeEnd{"TheFingerIsTakenAway",
                              [](UimanagerFadeEnds& f) {
                                // The finger vanishes without an Ended or Cancelled phase, so the
                                // host has to notice by its absence.
                                f.touches.clear();
                                f.step();
                              }},
                      FadeEnd{"TheGesturesAreTurnedOff",
                              [](UimanagerFadeEnds& f) { f.s().ui->disablegesture(); }},
                      FadeEnd{"TheGesturesAreTurnedOnAgain",
                              [](UimanagerFadeEnds& f) { f.s().ui->Activategesture(); }},
                      FadeEnd{"TheRecogniserIsReplaced",
                              [](UimanagerFadeEnds& f) { f.s().ui->CreateLongPressGesture(); }},
                      FadeEnd{"TheWorkspaceGoesAway",
                              [](UimanagerFadeEnds& f) {
                                // Destroying the node is followed by a frame for the removal to be
                                // carried out, and the fade must end along with it.
                                f.s().node("Editor").destroy();
                                f.s().frames(1);
                              }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An attempt that never faded the text leaves a translucent preset as it was, however it ends.
TEST_F(UimanagerFadeEnds, AttemptsThatNeverFadedTheTextLeaveItsAlphaAlone) {
  // An alpha of 0.5 differs from both the faded 0.2 and the restored 1, so either kind of
  // interference would show.
  for (Color* c : {&s().wrap_preset->color->top_left, &s().wrap_preset->color->top_right,
                   &s().wrap_preset->color->bottom_left, &s().wrap_preset->color->bottom_right})
    c->a = 0.5f;
  press(2);  // two still fingers: too many for the press, no pinch or twist yet
  ASSERT_FALSE(s().ui->longPressGesture->executing());
  every_finger(TouchPhase::Cancelled);
  expect_alpha(preset(), 0.5f);
  press(2);
  // Turning the gestures off also restores the text, but only after a real fade; here 0.5 must
  // stay 0.5.
  s().ui->disablegesture();
  expect_alpha(preset(), 0.5f);
}

}  // namespace
}  // namespace brenvale
