// The editor screen as designed, driven through its controls as a finger would.
#include "app/design/editor/EditorScreen.hpp"
#include "app/design/editor/EditorStyle.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "app/shell/App.hpp"
#include "app/shell/Settings.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"
#include "support/DesignedEditor.hpp"
#include "support/TempDir.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

// Drives the designed editor with taps, key events and gestures, then reads back the nodes, the
// label's meshes and the warp component to see what each action did. The fixture gives every test
// an editor of its own, built with a store link that the rate prompt test expects to see opened.
// Panels and drop-downs are animated, so the helpers tap a header or button and then run enough
// frames for the movement to end before anything inside is tapped or measured. The two window
// tests build their own Engine instead, because they need windows of other shapes.
Settings store_settings() {
  Settings s;
  s.store_link = "https://store.example/brenvale";
  return s;
}

struct EditorScreenTest : ::testing::Test, test_support::DesignedEditor {
  EditorScreenTest() : DesignedEditor(store_settings()) {}
  // The next button, and the half second of the panels' slide.
  void to_styling() {
    tap("Editor/TopBar/Next");
    frames(32);
  }
  // The layout drop-down of the styling step, where the presets are, opens and closes.
  void toggle_layouts() {
    // The same tap opens or closes, depending on the state it finds, so a caller has to know
    // whether the drop-down is open. The frames let the animation end.
    tap("Editor/Styling/LayoutHeader");
    frames(15);
  }
  void open_layouts() {
    to_styling();
    toggle_layouts();
  }
  RichTextLabel& label() {
    return *node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>();
  }
  WarpTextExample& warp() {
    return *node("Editor/Box/TextHolder/Text").get_component<WarpTextExample>();
  }
  // How many different heights the characters' bottom-left corners stand at.
  std::size_t distinct_heights() {
    // The set holds heights cut to whole units, so rounding noise between letters on one line
    // mostly adds nothing: 10.2, 10.8 and 14.1 count as two heights.
    std::set<int> ys;
    const TextInfo& info = label().text_info();
    // A character names its mesh by material index and its first corner by vertex index.
    // Characters that are not visible are passed over, so they add no height.
    for (const auto& ch : info.characters)
      if (ch.visible)
        ys.insert(static_cast<int>(info.meshes[ch.material_index].vertices[ch.vertex_index].y));
    return ys.size();
  }
};

TEST_F(EditorScreenTest, TappingAPresetPlacesColoursAndBendsTheText) {
  open_layouts();
  tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze");
  frames(2);
  EXPECT_EQ(warp().CurveScale, 14);
  EXPECT_TRUE(warp().wraptype);
  EXPECT_EQ(node("Editor/Box/TextHolder").rect().anchored_position(), (Vec2{0, -122}));
  EXPECT_GT(distinct_heights(), 3u);  // an arch: the letters stand at different heights
  Color outline = label().material()->color("_OutlineColor");
  // Channels run from 0 to 1, so level 40 is about 0.157. One level is about 0.0039, far more than
  // the tolerance, so a neighbouring level would fail.
  EXPECT_NEAR(outline.r, 40 / 255.0f, 1e-4);
}

TEST_F(EditorScreenTest, ADeformPresetSqueezesInsteadOfArching) {
  open_layouts();
  tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Titan");
  frames(2);
  // This flag tells the two warps apart: it is true for the arc, as with Blaze above, and false
  // for the squeeze.
  EXPECT_FALSE(warp().wraptype);
  EXPECT_EQ(warp().CurveScale, 3);
}

TEST_F(EditorScreenTest, TypedTextBecomesTheLogoInCapitals) {
  tap("Editor/TextPanel/Entry");
  EXPECT_EQ(node("Editor/TextPanel/Entry/Text").get_component<TextView>()->text(), "LEGEND");
  // The field starts with the six letters of LEGEND, so six backspaces empty it. The nested braces
  // are the script, one frame of it, and one event in that frame.
  for (int i = 0; i < 6; ++i)
    GestureScript::play(engine, {{{InputEvent::Kind::Backspace, 0, {}, ""}}});
  GestureScript::play(engine, {{{InputEvent::Kind::Text, 0, {}, "dragon"}}});
  // The name goes to the logo on Apply. It was typed in small letters, so the capitals checked
  // below come from the editor.
  tap("Editor/TextPanel/Apply");
  EXPECT_EQ(label().text(), "DRAGON");
}

TEST_F(EditorScreenTest, SelectAllInTheNameFieldReplacesOrClearsTheWholeName) {
  TextField& field = *node("Editor/TextPanel/Entry").get_component<TextField>();
  // Plays one event in a frame of its own. For a Command event the text carries the command's
  // name.
  auto key = [&](InputEvent::Kind kind, const std::string& text = "") {
    GestureScript::play(engine, {{{kind, 0, {}, text}}});
  };
  auto select_all = [&] { key(InputEvent::Kind::Command, "select_all"); };
  select_all();
  EXPECT_FALSE(field.all_selected()) << "the field is not being edited";
  tap("Editor/TextPanel/Entry");
  select_all();
  EXPECT_TRUE(field.all_selected());
  // Typing over a selection replaces the whole name and ends the selection. The first letter takes
  // two bytes in UTF-8, so this also covers text beyond ASCII.
  key(InputEvent::Kind::Text, "Żar");
  EXPECT_EQ(field.text(), "Żar");
  EXPECT_FALSE(field.all_selected());
  select_all();
  // With everything selected, one backspace clears the name instead of taking its last letter.
  key(InputEvent::Kind::Backspace);
  EXPECT_EQ(field.text(), "");
  select_all();
  EXPECT_FALSE(field.all_selected()) << "nothing to select";
  key(InputEvent::Kind::Text, "AB");
  select_all();
  tap("Editor/TextPanel/Entry");  // the caret goes back to the end
  // Had the tap left AB selected, this letter would replace it and the field would hold C alone.
  key(InputEvent::Kind::Text, "C");
  EXPECT_EQ(field.text(), "ABC");
  tap("Editor/TextPanel/Apply");
  EXPECT_EQ(label().text(), "ABC");
}

TEST_F(EditorScreenTest, SecondPageOfPresetsSwapsTheScrollContent) {
  open_layouts();
  tap("Editor/Styling/LayoutDrop/Presets/Page2");
  // Both packs stay in the tree under the same scroll, and the page button switches which of them
  // is active, so paths into the hidden pack still resolve.
  EXPECT_FALSE(node("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1").active_self());
  EXPECT_TRUE(node("Editor/Styling/LayoutDrop/Presets/Scroll/Pack2").active_self());
  tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack2/Viper");
  frames(2);
  EXPECT_EQ(warp().CurveScale, -20);
}

TEST_F(EditorScreenTest, PinchOnTheTextScalesItsHolderOnceGesturesAreOn) {
  tap("Editor/Gestures/On");
  Vec2 at = node("Editor/Box/TextHolder").rect().screen_rect().center();
  // The fingers spread to twice their distance over ten steps, starting from a holder scale of 1,
  // so the scale should end near 2 on both axes.
  GestureScript::play(engine, GestureScript::pinch(at, 2, 10));
  frames(1);
  Vec3 s = node("Editor/Box/TextHolder").rect().local_scale();
  EXPECT_NEAR(s.x, 2, 0.02);
  EXPECT_NEAR(s.y, 2, 0.02);
  // The warp sliders scale the label itself, so they do not undo the pinch.
  EXPECT_EQ(node("Editor/Box/TextHolder/Text").rect().local_scale().x, 1);
  EXPECT_EQ(label().color_gradient()->top_left.a, 1);  // opaque again once the pinch ended
}

TEST_F(EditorScreenTest, AFontSwatchChangesTheFontAndRebendsAtOnce) {
  open_layouts();
  tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze");
  // The layout drop-down is closed again before the font row is used.
  toggle_layouts();
  tap("Editor/Styling/Fonts/Scroll/Content/Font3");
  EXPECT_NE(label().font()->name().find("Lobster"), std::string::npos) << label().font()->name();
  // Both checks matter: no change is waiting on the label, and the meshes it holds now are already
  // bent. Bending put off to a later frame would fail one of them.
  EXPECT_FALSE(label().properties_changed());
  EXPECT_GT(distinct_heights(), 3u);
}

TEST_F(EditorScreenTest, WidthAndHeightLabelsShowNoStretchFromTheStart) {
  for (const char* row : {"Width", "Height"}) {
    // The value tells the stretch beyond the natural size and not the factor, so an unstretched
    // text reads 00% and not 100%.
    Node& value = node(std::string("Editor/Styling/WarpDrop/Warp/") + row + "/Value");
    EXPECT_EQ(value.get_component<TextView>()->text(), "00%") << row;
  }
}

TEST_F(EditorScreenTest, ADragAlongASliderMovesTheSliderOnlyWhileGesturesAreOn) {
  tap("Editor/Gestures/On");
  to_styling();
  tap("Editor/Styling/WarpHeader");
  frames(15);
  Node& holder = node("Editor/Box/TextHolder");
  const Vec2 before = holder.rect().anchored_position();
  Slider& width = *node("Editor/Styling/WarpDrop/Warp/Width/Slider").get_component<Slider>();
  const float start = width.value();
  Rect track = width.node().rect().screen_rect();
  Vec2 from = track.center();
  // Runs from the middle of the track to 95 percent of its width; on a track from 100 to 300 that
  // is from 200 to 290.
  GestureScript::play(engine,
                      GestureScript::drag(from, {track.x + track.width * 0.95f, from.y}, 12));
  frames(1);
  EXPECT_GT(width.value(), start);
  // The comparison is exact: the slider's drag may not shift the text even slightly. The opacity
  // check after it shows that no gesture left the text faded.
  EXPECT_EQ(holder.rect().anchored_position(), before);
  EXPECT_EQ(label().color_gradient()->top_left.a, 1);
  // A drag on the text itself still moves it.
  Vec2 at = holder.rect().screen_rect().center();
  GestureScript::play(engine, GestureScript::drag(at, at + Vec2{60, 0}, 6));
  frames(1);
  EXPECT_GT(holder.rect().anchored_position().x, before.x);
}

TEST_F(EditorScreenTest, NextTwiceWalksToTheFinishStepAndBackReturnsToTheLogoStep) {
  to_styling();
  EXPECT_EQ(node("Editor/Styling").rect().anchored_position(), AnimationManager::kStylingShown);
  EXPECT_TRUE(node("Editor/TopBar/Back").active_self());
  // The helper just taps Next and waits for the slide, so a second call goes on from the styling
  // step to the finish step.
  to_styling();
  EXPECT_EQ(Backevent::STATUS, Backevent::FINISHPANEL);
  EXPECT_FALSE(node("Editor/TopBar/Next").active_self());
  EXPECT_FALSE(node("Editor/TextPanel").active_self());
  EXPECT_FALSE(node("Editor/Gestures").active_self());
  Rect finish = node("Editor/Finish").rect().screen_rect();
  // Screen y grows upwards and a rectangle's y is its lower edge, so a value above 0 means the
  // panel's bottom is on the screen.
  EXPECT_GT(finish.y, 0);  // in view, above the bottom banner's strip
  tap("Editor/TopBar/Back");
  frames(32);
  // One Back from the finish step leads straight to the logo step, without stopping at styling.
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_EQ(node("Editor/LogoPanel").rect().anchored_position(), AnimationManager::kLogoShown);
  for (const char* shown : {"Editor/TopBar/Next", "Editor/TextPanel", "Editor/Gestures"})
    EXPECT_TRUE(node(shown).active_self()) << shown;
  EXPECT_LT(node("Editor/Finish").rect().screen_rect().y_max(), 0);  // wholly below the screen
}

TEST_F(EditorScreenTest, TheDropDownHeadersCloseEachOther) {
  to_styling();
  tap("Editor/Styling/WarpHeader");
  frames(15);
  // A drop-down is open at vertical scale 1 and closed at 0. The values are compared exactly, so
  // the frames before each check must be enough for the animation to finish.
  EXPECT_EQ(node("Editor/Styling/WarpDrop").rect().local_scale().y, 1);
  tap("Editor/Styling/ColourHeader");
  frames(15);
  EXPECT_EQ(node("Editor/Styling/WarpDrop").rect().local_scale().y, 0);
  EXPECT_EQ(node("Editor/Styling/ColourDrop").rect().local_scale().y, 1);
  toggle_layouts();
  EXPECT_EQ(node("Editor/Styling/ColourDrop").rect().local_scale().y, 0);
  EXPECT_EQ(node("Editor/Styling/LayoutDrop").rect().local_scale().y, 1);
  tap("Editor/Styling/ColourHeader");
  frames(15);
  EXPECT_EQ(node("Editor/Styling/LayoutDrop").rect().local_scale().y, 0);
  // The colour switch's knob moves under the chosen mode, and the header names it.
  tap("Editor/Styling/ColourDrop/Colours/Switch/OneColour");
  frames(15);
  EXPECT_EQ(node("Editor/Styling/ColourDrop/Colours/Switch/Knob").rect().anchored_position().x,
            -97);
  EXPECT_EQ(node("Editor/Styling/ColourHeader/Mode").get_component<TextView>()->text(),
            "ONE COLOUR");
}

TEST_F(EditorScreenTest, TheAppliedPresetAndTheChosenFontAreShown) {
  open_layouts();
  tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Frost");
  EXPECT_TRUE(node("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Frost/Applied").active_self());
  EXPECT_FALSE(node("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze/Applied").active_self());
  EXPECT_EQ(node("Editor/Styling/LayoutHeader/Mode").get_component<TextView>()->text(), "Frost");
  toggle_layouts();
  tap("Editor/Styling/Fonts/Scroll/Content/Font3");
  EXPECT_TRUE(node("Editor/Styling/Fonts/Scroll/Content/Font3/Mark").active_self());
  EXPECT_FALSE(node("Editor/Styling/Fonts/Scroll/Content/Font1/Mark").active_self());
  EXPECT_NE(node("Editor/Styling/Fonts/Name").get_component<TextView>()->text().find("Lobster"),
            std::string::npos);
}

// The warp header says which side of the arc / squeeze switch is on, and the side in force is
// lit, whether a layout or the switch chose it.
TEST_F(EditorScreenTest, TheWarpHeaderAndTheSwitchShowTheModeInForce) {
  auto mode = [&] {
    return node("Editor/Styling/WarpHeader/Mode").get_component<TextView>()->text();
  };
  // A side counts as lit when its text has exactly the accent colour. The node is looked up at
  // each call, so the answer follows later changes.
  auto lit = [&](const char* side) {
    Color c = node(std::string("Editor/Styling/WarpDrop/Warp/") + side)
                  .get_component<TextView>()
                  ->color();
    return c == EditorStyle::kAccent;
  };
  open_layouts();
  tap("Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Titan");
  frames(1);
  EXPECT_EQ(mode(), "SQUEEZE");
  EXPECT_TRUE(lit("DeformLabel"));
  EXPECT_FALSE(lit("WrapLabel"));
  // The click goes to the button itself and not through a touch, as the warp drop-down has not
  // been opened in this test.
  node("Editor/Styling/WarpDrop/Warp/Mode").get_component<Button>()->click();
  frames(1);
  EXPECT_EQ(mode(), "ARC");
  EXPECT_TRUE(lit("WrapLabel"));
  EXPECT_FALSE(lit("DeformLabel"));
}

TEST_F(EditorScreenTest, TheRatePromptOpensTheStoreLink) {
  // The prompt is switched on directly, and one frame passes before its button is tapped.
  node("Editor/RatePanel").set_active(true);
  frames(1);
  tap("Editor/RatePanel/Card/Action");
  // No link service in this world: the workspace says what it would have opened.
  EXPECT_EQ(engine.log().lines().back().text,
            "openurl: no link service to open https://store.example/brenvale");
}

TEST_F(EditorScreenTest, SaveOnTheFinishStepStoresTheCaptureAreaAsDrawn) {
  TempDir dir;
  engine.provide(std::make_shared<GallerySaver>(dir / "Pictures", engine.ui_queue(), engine.log()));
  to_styling();
  tap("Editor/TopBar/Next");
  frames(32);
  // The capture area before the tap: neither the saving feedback nor anything else of the
  // tap may show in the picture, nor the gesture hint, which a save leaves out.
  Node* hint = engine.find_component<Uimanager>()->gesturtuto.get();
  ASSERT_TRUE(hint);
  // The hint is hidden and a frame drawn before the pixels are read, since the read takes what was
  // last drawn. It is shown again before the tap, so the save itself has to leave it out.
  hint->set_active(false);
  frames(1);
  Rect box = node("Editor/Box").rect().screen_rect();
  TexturePtr drawn = engine.read_pixels(box);
  hint->set_active(true);
  tap("Editor/Finish/Save");
  // The overlay is still off right after the tap and comes on a frame later, which keeps it out of
  // the captured picture.
  EXPECT_FALSE(node("Editor/SavingOverlay").active_self());
  frames(1);
  EXPECT_TRUE(node("Editor/SavingOverlay").active_self());
  // The file is read back from disk, so the saver must have finished its queued work first.
  engine.service<GallerySaver>()->wait_idle();
  std::ifstream in(dir / "Pictures" / "A Brenvale" / "Logo.jpg", std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  TexturePtr saved = ImageCodec::decode(bytes).value_or(nullptr);
  ASSERT_TRUE(saved);
  // The sizes must match before the loop below, which uses the saved picture's coordinates to read
  // both pictures.
  ASSERT_EQ(saved->width(), drawn->width());
  ASSERT_EQ(saved->height(), drawn->height());
  // JPEG at quality 100: each pixel within a few levels of the frame's.
  long total = 0;
  for (int y = 0; y < saved->height(); ++y)
    for (int x = 0; x < saved->width(); ++x) {
      Color32 a = saved->pixel(x, y), b = drawn->pixel(x, y);
      // The channels widen to int before the subtraction, so a negative difference is kept until
      // abs takes its size.
      total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
  // This is the mean difference per colour channel. A picture of 100 by 100 has 30000 channel
  // values, so its total must stay under 45000.
  EXPECT_LT(double(total) / (3.0 * saved->width() * saved->height()), 1.5);
}

TEST(EditorScreenWindow, AWideWindowLetterboxesTheDesign) {
  Engine engine{EngineOptions{.width = 1600, .height = 900}};
  App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets", store_settings());
  engine.frame();
  Rect canvas = engine.find("Editor")->rect().screen_rect();
  EXPECT_NEAR(canvas.height, 900, 0.5);
  // The design is 480 by 854 units and the window's height limits it: 900 / 854 gives a scale of
  // about 1.054, so it is about 506 pixels wide, centred at 800 with bars of about 547 on each
  // side.
  EXPECT_NEAR(canvas.width, 900 * 480 / 854.0f, 0.5);
  EXPECT_NEAR(canvas.center().x, 800, 0.5);
  // The panels stay below the capture area.
  Rect box = engine.find("Editor/Box")->rect().screen_rect();
  Rect text_row = engine.find("Editor/TextPanel")->rect().screen_rect();
  // Within float rounding: the row's top edge is the box's bottom edge.
  EXPECT_LE(text_row.y_max(), box.y + 0.01f);
}

// The parked panels (the styling panel to the right, the finish panel below) lie outside the
// design; in a window of another shape they must not show in the bars beside it.
TEST(EditorScreenWindow, TheBarsShowNothingOfTheParkedPanels) {
  struct Case {
    int width, height;
    const char* parked;
  };
  // The first window is too wide, so the bars stand left and right, where the styling panel is
  // parked. The second is too tall: the design takes 854 of its 1400 rows, leaving about 273
  // below, where the finish panel is parked.
  for (const Case& c : {Case{1600, 900, "Editor/Styling"}, Case{480, 1400, "Editor/Finish"}}) {
    Engine engine{EngineOptions{.width = c.width, .height = c.height}};
    App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets", store_settings());
    for (int i = 0; i < 40; ++i) engine.frame();
    Rect design = engine.find("Editor")->rect().screen_rect();
    Rect panel = engine.find(c.parked)->rect().screen_rect();
    // A pixel of the panel in the bar: right of the design, or below it.
    Vec2 probe = c.width > c.height ? Vec2{(design.x_max() + panel.x_max()) / 2, panel.center().y}
                                    : Vec2{panel.center().x, (design.y + panel.y) / 2};
    // These two conditions give the test its meaning: a point inside the design, or off the panel,
    // would look the same with or without the panel.
    ASSERT_FALSE(design.contains(probe)) << c.parked;
    ASSERT_TRUE(panel.contains(probe)) << c.parked;
    // Reads three colour bytes of the one pixel from the picture last drawn, so a frame must run
    // between a change and the next reading.
    auto pixel_at = [&engine, probe] {
      TexturePtr p = engine.read_pixels({probe.x, probe.y, 1, 1});
      return std::vector<int>(p->data(), p->data() + 3);
    };
    std::vector<int> shown = pixel_at();
    // The bar's colour need not be known: if hiding the panel leaves the pixel as it was, the
    // panel was not showing there.
    engine.find(c.parked)->set_active(false);
    engine.frame();
    EXPECT_EQ(shown, pixel_at()) << c.parked << " shows in the bar of a " << c.width << "x"
                                 << c.height << " window";
  }
}

}  // namespace
}  // namespace brenvale
