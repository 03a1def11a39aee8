// Setters of what widgets draw: once the engine is idle, a new value makes the next frame draw
// and the value it already has does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/CanvasScaler.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {
namespace {

constexpr const char* kLobster = "/usr/share/fonts/opentype/lobster/lobster.otf";

// One of each widget on a scaled canvas, and a second canvas with a scale factor of its own.
class DrawnProperty : public ::testing::Test {
 public:
  // The widget pointers are filled in by the screen's build callback, so they can be used only
  // after load_screen has run it. The callback captures the fixture, which therefore has to
  // outlive the screen.
  void SetUp() override {
    engine.register_screen(0, "t", [this](Node& root) {
      Node& canvas = root.create_child("Canvas");
      canvas.add_component<Canvas>();
      scaler = &canvas.add_component<CanvasScaler>();
      text = &add<TextView>(canvas, "Text");
      text->set_text("TEXT");
      image = &add<ImageView>(canvas, "Image");
      raw = &add<RawImageView>(canvas, "Raw");
      raw->set_texture(texture);
      button = &add<Button>(canvas, "Button");
      slider = &add<Slider>(canvas, "Slider");
      scroll = &add<ScrollView>(canvas, "Scroll");
      Node& content = scroll->node().create_child("Content");
      content.rect().place({0, 1}, {0, 0}, {400, 40}, {0, 1});
      scroll->set_content(&content);
      // A sibling of Content under the same scroll view, so that the content case has a second
      // node to switch to.
      other_content = &scroll->node().create_child("Other");
      field = &add<TextField>(canvas, "Field");
      field->set_text_view(&field->node().add_component<TextView>());
      label = &add<RichTextLabel>(canvas, "Label");
      label->set_text("LOGO");
      // The label gets the same gradient object the fixture keeps, which lets a test change the
      // preset without going through the label.
      label->set_color_gradient(gradient);
      plain = &root.create_child("Plain").add_component<Canvas>();
    });
    engine.load_screen(0);
  }

  // Gives the widget a node of 100 x 40 units at the centre of its parent, so that it has an area
  // to draw. The widgets overlap, which does not matter because the tests ask whether a frame drew
  // and not what it shows.
  template <class T>
  T& add(Node& parent, const std::string& name) {
    Node& n = parent.create_child(name);
    n.rect().place({0.5f, 0.5f}, {0, 0}, {100, 40});
    return n.add_component<T>();
  }

  // Runs frames until one does not draw.
  void settle() {
    // The earlier frames may draw what has just changed; only the last of the three has to be
    // idle. The assertion ends settle() alone, so the calling test goes on after a failure.
    for (int i = 0; i < 3; ++i) engine.frame();
    ASSERT_FALSE(engine.drew_last_frame()) << "the engine does not go idle";
  }

  bool next_frame_draws() {
    engine.frame();
    return engine.drew_last_frame();
  }

  // Declared first and so destroyed last: the textures and gradient below drop their references
  // while the engine still exists. The raw pointers own nothing.
  Engine engine{{.width = 200, .height = 200}};
  TexturePtr texture = std::make_shared<Texture>(8, 8);
  ColorGradientPtr gradient = std::make_shared<ColorGradient>();
  CanvasScaler* scaler = nullptr;
  TextView* text = nullptr;
  ImageView* image = nullptr;
  RawImageView* raw = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  ScrollView* scroll = nullptr;
  Node* other_content = nullptr;
  TextField* field = nullptr;
  RichTextLabel* label = nullptr;
  // This canvas has no CanvasScaler, so the factor set on it by hand is not one that a scaler
  // works out.
  Canvas* plain = nullptr;
};

TEST_F(DrawnProperty, NewValueDrawsTheNextFrameAndTheSameValueDoesNot) {
  // Loaded before the cases, since the font setters need a real font that differs from the one the
  // widgets start with.
  FontAssetPtr lobster = engine.fonts().load(kLobster).value_or(nullptr);
  ASSERT_TRUE(lobster);
  SpritePtr sprite = Sprite::whole(texture);
  TexturePtr other_texture = std::make_shared<Texture>(4, 4);
  Slider::Colors slider_colors;
  slider_colors.fill = {0, 1, 0, 1};
  struct Case {
    const char* what;
    std::function<void()> set;  // called twice: a new value, then the same one
  };
  // The cases run in order on one screen and nothing is reset between them. A case's value must
  // therefore differ from what SetUp and the earlier cases left, or its first call would change
  // nothing and the test would fail. The label, for example, goes from "LOGO" to "BRAND".
  const std::vector<Case> cases = {
      {"TextView text", [&] { text->set_text("OTHER"); }},
      {"TextView font", [&] { text->set_font(lobster); }},
      {"TextView font size", [&] { text->set_font_size(40); }},
      {"TextView colour",
       [&] {
         text->set_color({1, 0, 0, 1});
       }},
      {"TextView alignment", [&] { text->set_align(TextAlign::Right); }},
      {"ImageView sprite", [&] { image->set_sprite(sprite); }},
      {"ImageView colour",
       [&] {
         image->set_color({0, 0, 1, 1});
       }},
      {"ImageView aspect", [&] { image->set_preserve_aspect(true); }},
      {"ImageView corners", [&] { image->set_corner_radius(8); }},
      {"ImageView gradient",
       [&] {
         image->set_gradient_bottom(Color{0, 0, 0, 1});
       }},
      {"ImageView border",
       [&] {
         image->set_border(2, {1, 1, 0, 1});
       }},
      {"RawImageView texture", [&] { raw->set_texture(other_texture); }},
      {"RawImageView colour",
       [&] {
         raw->set_color({0, 1, 1, 1});
       }},
      {"RawImageView uv",
       [&] {
         raw->set_uv_rect({0, 0, 0.5f, 0.5f});
       }},
      {"RawImageView aspect", [&] { raw->set_preserve_aspect(false); }},
      {"RawImageView corners", [&] { raw->set_corner_radius(3); }},
      {"Button interactable", [&] { button->set_interactable(false); }},
      {"Slider value", [&] { slider->set_value(0.5f); }},
      {"Slider minimum", [&] { slider->set_min_value(-1); }},
      {"Slider maximum", [&] { slider->set_max_value(2); }},
      {"Slider interactable", [&] { slider->set_interactable(false); }},
      {"Slider colours", [&] { slider->set_colors(slider_colors); }},
      {"ScrollView offset",
       [&] {
         // The content is 400 wide in a view 100 wide, which leaves 300 to scroll, so -50 lies
         // within the range. The case comes before the content is swapped for a node without that
         // width.
         scroll->set_content_offset({-50, 0});
       }},
      {"ScrollView content", [&] { scroll->set_content(other_content); }},
      {"TextField text", [&] { field->set_text("typed"); }},
      {"RichTextLabel text", [&] { label->set_text("BRAND"); }},
      {"RichTextLabel font", [&] { label->set_font(lobster); }},
      {"RichTextLabel size", [&] { label->set_font_size(20); }},
      {"RichTextLabel auto-size", [&] { label->set_auto_size(true, 10); }},
      {"Canvas scale factor", [&] { plain->set_scale_factor(2); }},
      {"CanvasScaler resolution",
       [&] {
         // On the 200 x 200 screen both ratios become 200 / 100 = 2. The match case that follows
         // must still draw, although width and height give the same ratio.
         scaler->set_reference_resolution({100, 100});
       }},
      {"CanvasScaler match", [&] { scaler->set_match_width_or_height(1); }},
      // A layout that places its children again every frame must not redraw an idle screen.
      {"rectangle position",
       [&] {
         image->node().rect().set_anchored_position({5, 6});
       }},
      {"rectangle size",
       [&] {
         image->node().rect().set_size_delta({50, 20});
       }},
      {"rectangle pivot",
       [&] {
         image->node().rect().set_pivot({0, 1});
       }},
      {"rectangle anchors",
       [&] {
         image->node().rect().set_anchors({0, 0}, {1, 0.5f});
       }},
      {"rectangle scale",
       [&] {
         image->node().rect().set_local_scale({2, 1, 1});
       }},
      {"rectangle rotation",
       [&] {
         image->node().rect().set_local_euler({0, 0, 30});
       }},
      {"rectangle placed",
       [&] {
         image->node().rect().place({0, 0}, {10, 10}, {30, 30});
       }},
      {"rectangle stretched", [&] { image->node().rect().stretch(4, 4, 4, 4); }},
  };
  for (const Case& c : cases) {
    // Going idle first ties the next drawn frame to the setter alone. The second settle() below
    // uses up the redraw of the new value, so that a draw after the repeated call can come only
    // from that call.
    settle();
    c.set();
    EXPECT_TRUE(next_frame_draws()) << c.what << ": a new value";
    settle();
    c.set();
    EXPECT_FALSE(next_frame_draws()) << c.what << ": the same value again";
  }
}

// Notes that the engine is about to draw; stands in for a controller's frame task.
class Probe : public Cloneable<Probe> {
 public:
  std::string type_name() const override { return "Probe"; }
  void later(std::function<void()> what) {
    // The function is passed as a parameter and not captured: a coroutine keeps its parameters in
    // its own frame, while captures would live in the temporary lambda, which is gone when this
    // statement ends and before the task resumes.
    start_task([](std::function<void()> f) -> FrameTask {
      co_await NextFrame{};
      f();
    }(std::move(what)));
  }
};

TEST_F(DrawnProperty, SharedPresetOrMaterialChangedInPlaceDrawsInTheFrameItChanged) {
  FontAssetPtr lobster = engine.fonts().load(kLobster).value_or(nullptr);
  // From here the label draws with this font's material, the one that the second case changes.
  // Without this a change to it would not concern anything on the screen.
  label->set_font(lobster);
  Probe& probe = label->node().add_component<Probe>();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"preset",
       [&] {
         // A plain write to a field of the shared preset. No setter of the label is called, so the
         // change has to be noticed when the frame is drawn.
         gradient->top_left = {1, 0, 0, 1};
       }},
      {"material",
       [&] {
         lobster->material()->set_color("_OutlineColor", {0, 1, 0, 1});
       }},
  };
  for (const Case& c : cases) {
    settle();
    // In a frame task: after the per-frame steps, before the draw.
    probe.later(c.change);
    // The task runs up to its co_await and changes nothing yet, so this frame stays idle. The
    // following frame resumes it, and that same frame must already draw the change, not the one
    // after it.
    ASSERT_FALSE(next_frame_draws()) << c.what << ": the task waits for this frame to end";
    EXPECT_TRUE(next_frame_draws()) << c.what;
    settle();
    // Called directly, not through the probe: writing an equal value must not count as a change,
    // even though the shared object was written to.
    c.change();  // the same value again
    EXPECT_FALSE(next_frame_draws()) << c.what << ": the same value again";
  }
  // The preset's red must have reached the vertices of the label's mesh, where index 1 is a
  // top-left corner. A redraw with the old colours would pass the checks above.
  EXPECT_EQ(label->text_info().meshes[0].colors[1], (Color{1, 0, 0, 1}))
      << "the top-left corners took the preset's colour";
}

}  // namespace
}  // namespace brenvale
