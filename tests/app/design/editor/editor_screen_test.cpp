// The editor screen as designed, driven through its controls as a finger would.
#include "app/design/editor/EditorScreen.hpp"

#include <gtest/gtest.h>

#include <set>

#include "app/shell/App.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {
namespace {

struct EditorScreenTest : ::testing::Test {
  Engine engine{EngineOptions{.width = 540, .height = 960}};

  void SetUp() override {
    GestureHost::install(engine);
    App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets");
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  Node& node(const std::string& path) {
    Node* n = engine.find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  void tap(const std::string& path) {
    Vec2 c = node(path).rect().screen_rect().center();
    GestureScript::play(
        engine, {{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
  }
  RichTextLabel& label() {
    return *node("Editor/Box/TextHolder/Text").get_component<RichTextLabel>();
  }
  WarpTextExample& warp() {
    return *node("Editor/Box/TextHolder/Text").get_component<WarpTextExample>();
  }
  // How many different heights the characters' bottom-left corners stand at.
  std::size_t distinct_heights() {
    std::set<int> ys;
    const TextInfo& info = label().text_info();
    for (const auto& ch : info.characters)
      if (ch.visible)
        ys.insert(static_cast<int>(info.meshes[ch.material_index].vertices[ch.vertex_index].y));
    return ys.size();
  }
};

TEST_F(EditorScreenTest, TappingAPresetPlacesColoursAndBendsTheText) {
  tap("Editor/Panels/Presets/Scroll/Pack1/Blaze");
  frames(2);
  EXPECT_EQ(warp().CurveScale, 14);
  EXPECT_TRUE(warp().wraptype);
  EXPECT_EQ(node("Editor/Box/TextHolder").rect().anchored_position(), (Vec2{0, -140}));
  EXPECT_GT(distinct_heights(), 3u);  // an arch: the letters stand at different heights
  Color outline = label().material()->color("_OutlineColor");
  EXPECT_NEAR(outline.r, 40 / 255.0f, 1e-4);
}

TEST_F(EditorScreenTest, ADeformPresetSqueezesInsteadOfArching) {
  tap("Editor/Panels/Presets/Scroll/Pack1/Titan");
  frames(2);
  EXPECT_FALSE(warp().wraptype);
  EXPECT_EQ(warp().CurveScale, 3);
}

TEST_F(EditorScreenTest, TypedTextBecomesTheLogoInCapitals) {
  tap("Editor/Tabs/TEXT");
  tap("Editor/Panels/TextPanel/Entry");
  GestureScript::play(engine, {{{InputEvent::Kind::Text, 0, {}, "dragon"}}});
  tap("Editor/Panels/TextPanel/Apply");
  EXPECT_EQ(label().text(), "DRAGON");
}

TEST_F(EditorScreenTest, SecondPageOfPresetsSwapsTheScrollContent) {
  tap("Editor/Panels/Presets/Page2");
  EXPECT_FALSE(node("Editor/Panels/Presets/Scroll/Pack1").active_self());
  EXPECT_TRUE(node("Editor/Panels/Presets/Scroll/Pack2").active_self());
  tap("Editor/Panels/Presets/Scroll/Pack2/Viper");
  frames(2);
  EXPECT_EQ(warp().CurveScale, -20);
}

TEST_F(EditorScreenTest, PinchOnTheTextScalesItsHolderOnceGesturesAreOn) {
  tap("Editor/TopBar/GesturesOn");
  Vec2 at = node("Editor/Box/TextHolder").rect().screen_rect().center();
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
  tap("Editor/Panels/Presets/Scroll/Pack1/Blaze");
  tap("Editor/Tabs/FONT");
  tap("Editor/Panels/Fonts/Font3");
  EXPECT_NE(label().font()->name().find("Lobster"), std::string::npos) << label().font()->name();
  EXPECT_FALSE(label().properties_changed());
  EXPECT_GT(distinct_heights(), 3u);
}

TEST_F(EditorScreenTest, WidthAndHeightLabelsShowNoStretchFromTheStart) {
  for (const char* row : {"Width", "Height"}) {
    Node& value = node(std::string("Editor/Panels/Warp/") + row + "/Value");
    EXPECT_EQ(value.get_component<TextView>()->text(), "00%") << row;
  }
}

TEST_F(EditorScreenTest, ADragAlongASliderMovesTheSliderOnlyWhileGesturesAreOn) {
  tap("Editor/TopBar/GesturesOn");
  tap("Editor/Tabs/WARP");
  Node& holder = node("Editor/Box/TextHolder");
  const Vec2 before = holder.rect().anchored_position();
  Slider& width = *node("Editor/Panels/Warp/Width/Slider").get_component<Slider>();
  const float start = width.value();
  Rect track = width.node().rect().screen_rect();
  Vec2 from = track.center();
  GestureScript::play(engine,
                      GestureScript::drag(from, {track.x + track.width * 0.95f, from.y}, 12));
  frames(1);
  EXPECT_GT(width.value(), start);
  EXPECT_EQ(holder.rect().anchored_position(), before);
  EXPECT_EQ(label().color_gradient()->top_left.a, 1);
  // A drag on the text itself still moves it.
  Vec2 at = holder.rect().screen_rect().center();
  GestureScript::play(engine, GestureScript::drag(at, at + Vec2{60, 0}, 6));
  frames(1);
  EXPECT_GT(holder.rect().anchored_position().x, before.x);
}

}  // namespace
}  // namespace brenvale
