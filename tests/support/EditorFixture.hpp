// A small editor screen wired as a screen design wires it (logo, text in a holder with the
// warp engine, warp panel, entry, two preset pages, four swatches sharing one preset, a font
// swatch, panels, the workspace). Canvas scale 2, so canvas units and pixels differ.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/SliderController.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/fontselector.hpp"
#include "workspace/options.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale::test_support {

// At this scale the 480 x 854 pixel screen spans 240 x 427 canvas units.
inline constexpr float kCanvasScale = 2;
inline constexpr const char* kSwapFont = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";

// Owns a headless engine and the one screen built on it. The raw pointers below are filled in by
// build and refer to components on the screen's nodes, so they must not be deleted or used after
// the screen is gone.
struct EditorWorld {
  explicit EditorWorld(std::string locale = "en_US")
      : engine({.width = 480, .height = 854, .locale = std::move(locale)}) {
    host = GestureHost::install(engine);
    // Fonts are loaded before the screen because build hands them to the labels and the font
    // swatch. A font that cannot be loaded becomes null here instead of stopping the setup.
    font = engine.fonts().load(FontLibrary::kDefaultFontPath).value_or(nullptr);
    swap_font = engine.fonts().load(kSwapFont).value_or(nullptr);
    // The builder captures this, so the world has to stay at one address while the engine may
    // still build the screen.
    engine.register_screen(1, "editor", [this](Node& root) { build(root); });
    engine.load_screen(1);
    frames(1);  // every component starts
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // The path is relative to the canvas, as in "TextRect/Text", and must name an existing node
  // because the result is dereferenced at once.
  Node& node(const std::string& path) { return *engine.find("Canvas/" + path); }
  void play(const GestureScript::Frames& f) { GestureScript::play(engine, f); }
  // The screen pixel of a point in the canvas's units (origin at the canvas's centre).
  Vec2 screen_point(Vec2 canvas_local) {
    // Goes through the canvas's own matrix, so the scale is applied in one place: moving the
    // argument by 10 units moves the result by 20 pixels.
    return engine.find("Canvas")
        ->rect()
        .world_matrix()
        .multiply_point({canvas_local.x, canvas_local.y, 0})
        .xy();
  }
  RectTransform& textrect() { return node("TextRect").rect(); }

  // Declared first, so it is destroyed after the members below. Their initialisers have all run
  // before the constructor's body loads the screen, which is why build can already use the presets
  // and sprites.
  Engine engine;
  std::shared_ptr<GestureHost> host;
  FontAssetPtr font;
  FontAssetPtr swap_font;
  // The logo text's preset at start, and the one preset every colour swatch shares.
  ColorGradientPtr text_preset =
      std::make_shared<ColorGradient>(ColorGradient::vertical({1, 0.6f, 0, 1}, {1, 0, 0, 1}));
  ColorGradientPtr swatch_preset = std::make_shared<ColorGradient>();
  SpritePtr top_next = std::make_shared<Sprite>();
  SpritePtr bottom_next = std::make_shared<Sprite>();

  Uimanager* ui = nullptr;
  RichTextLabel* label = nullptr;
  RichTextLabel* other_label = nullptr;
  WarpTextExample* warp = nullptr;
  SliderController* panel = nullptr;
  options* wrap_preset = nullptr;
  options* deform_preset = nullptr;
  switchcolor* red = nullptr;
  switchcolor* blue = nullptr;
  switchcolor* green = nullptr;
  switchcolor* half = nullptr;
  fontselector* font_swatch = nullptr;

 private:
  // The order matters: the text comes first because the warp panel looks it up and the font swatch
  // copies label, and the workspace comes last because it gathers nodes and presets made by the
  // earlier steps.
  void build(Node& root) {
    Node& canvas = root.create_child("Canvas");
    canvas.add_component<Canvas>().set_scale_factor(kCanvasScale);
    canvas.create_child("Logo").add_component<RawImageView>();
    build_text(canvas);
    build_panel(canvas);
    Node& pages = build_pages(canvas);
    build_colours(canvas);
    Node& fonts_node = canvas.create_child("Fonts");
    font_swatch = &fonts_node.create_child("Bebas").add_component<fontselector>();
    // The swatch offers the second font, while the label starts with the default one, so applying
    // it is a visible change.
    font_swatch->font = swap_font;
    font_swatch->maintext = label;

    // Makes a panel that exists but starts inactive, so a test can tell whether the workspace
    // opened it.
    auto hidden = [&](const char* name) -> Node& {
      Node& n = canvas.create_child(name);
      n.set_active(false);
      return n;
    };
    Node& editor = canvas.create_child("Editor");
    ui = &editor.add_component<Uimanager>();
    // Same order as packs below: entry 0 is the preset on Page0 and entry 1 the one on Page1.
    ui->ops = {wrap_preset, deform_preset};
    ui->mainLogo = node_in(canvas, "Logo").get_component<RawImageView>();
    ui->editext = &canvas.create_child("Entry").add_component<TextView>();
    ui->maintext = label;
    ui->textpanel = &hidden("TextPanel");
    ui->box = &canvas.create_child("Box");
    ui->box->rect().stretch();  // the capture area: the text is kept inside it
    ui->textrect = &node_in(canvas, "TextRect");
    ui->canvas = canvas.get_component<Canvas>();
    ui->rewardpanel = &hidden("RewardPanel");
    ui->scrolrect = pages.get_component<ScrollView>();
    // Page1 is already inactive at this point, so this relies on find returning inactive nodes
    // too.
    ui->packs = {&node_in(pages, "Page0"), &node_in(pages, "Page1")};
    ui->Rateuspanel = &hidden("Rate");
    ui->gesturtuto = &canvas.create_child("Hint");
    ui->fingergestue_gameobject = &hidden("Gestures");
  }

  // Only for nodes created earlier in the build; a path that finds nothing would be dereferenced
  // as null.
  static Node& node_in(Node& parent, const char* path) { return *parent.find(path); }
  // Widgets sit below the text, as a screen design keeps them: a finger that goes down on a
  // widget is the widget's, one on the text is the gestures'.
  static void below_text(Node& panel) { panel.rect().place({0.5f, 0.5f}, {0, -180}, {100, 100}); }

  void build_text(Node& canvas) {
    Node& holder = canvas.create_child("TextRect");
    // The text's node stretches to fill this holder, so moving or resizing the holder carries the
    // text with it.
    holder.rect().place({0.5f, 0.5f}, {0, 40}, {200, 60});
    Node& text = holder.create_child("Text");
    text.rect().stretch();
    label = &text.add_component<RichTextLabel>();
    label->set_font(font);
    label->set_font_size(30);
    label->set_text("LOGO");
    label->set_color_gradient(text_preset);
    warp = &text.add_component<WarpTextExample>();
    // A symmetric arch: 0 at the start, 1 at 0.5 and 0 again at 1.
    warp->wrapcurv = std::make_shared<KeyframeCurve>(
        std::vector<Keyframe>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    // A second label on the same font asset. A change made to the shared font instead of to the
    // logo's label would show up here as well.
    Node& other = canvas.create_child("Other");
    other.rect().place({0.5f, 0.5f}, {0, -150}, {200, 40});
    other_label = &other.add_component<RichTextLabel>();
    other_label->set_font(font);
    other_label->set_text("SAME FONT");
  }

  void build_panel(Node& canvas) {
    Node& p = canvas.create_child("Warp");
    below_text(p);
    // Creates a named slider under the panel and returns its component, which the controller keeps
    // as a plain pointer.
    auto slider = [&](const char* name, float min, float max) {
      auto& s = p.create_child(name).add_component<Slider>();
      s.set_min_value(min);
      s.set_max_value(max);
      return &s;
    };
    panel = &p.add_component<SliderController>();
    // The presets' amounts, 12.5 and -7, lie within -30 to 30, and their scales, 0.8 to 1.6,
    // within 0.2 to 3, so a slider set to one of those values would not be clamped.
    panel->Mainslider = slider("Main", -30, 30);
    panel->Xslider = slider("X", 0.2f, 3);
    panel->Yslider = slider("Y", 0.2f, 3);
    panel->curveLabel = &p.create_child("Curve").add_component<TextView>();
    panel->xText = &p.create_child("XText").add_component<TextView>();
    panel->yText = &p.create_child("YText").add_component<TextView>();
    panel->ANIM = &p.add_component<Animator>();
    panel->disableimg = &p.create_child("Disabled");
    panel->maintext = &node_in(canvas, "TextRect/Text");
  }

  Node& build_pages(Node& canvas) {
    Node& pages = canvas.create_child("Presets");
    below_text(pages);
    auto& scroll = pages.add_component<ScrollView>();
    Node& page0 = pages.create_child("Page0");
    Node& page1 = pages.create_child("Page1");
    page1.set_active(false);
    // The scroll content matches the only active page, so the screen starts on Page0.
    scroll.set_content(&page0);
    wrap_preset = &page0.create_child("Arch").add_component<options>();
    // The two presets differ in every argument, including the sign of the rotation and of the
    // amount, so a value taken from the wrong preset is noticed.
    fill(*wrap_preset, {-20, 70}, {0, 0, 15}, {1.4f, 0.8f}, {20, 40, 200, 255}, 12.5f, true);
    deform_preset = &page1.create_child("Bulge").add_component<options>();
    fill(*deform_preset, {10, -30}, {0, 0, -10}, {0.9f, 1.6f}, {250, 250, 0, 128}, -7, false);
    return pages;
  }

  static void fill(options& o, Vec2 position, Vec3 rotation, Vec2 scale, Color32 outline,
                   float amount, bool wrap) {
    o.position = position;
    o.rotation = rotation;
    o.scale = scale;
    o.textmeshcolor = outline;
    // Each preset gets its own gradient object, but the colours are equal. Tests can tell the two
    // apart by pointer, not by colour.
    o.color = std::make_shared<ColorGradient>(
        ColorGradient::vertical({0.2f, 0.9f, 1, 1}, {0.1f, 0.2f, 0.9f, 1}));
    o.angelScaleFactor = amount;
    o.wraptype = wrap;
  }

  void build_colours(Node& canvas) {
    Node& panel_node = canvas.create_child("Colours");
    below_text(panel_node);
    // One indicator serves all the swatches and stays inactive until something shows it.
    auto& indicator = panel_node.create_child("Indicator").add_component<ImageView>();
    indicator.node().set_active(false);
    // The image, button and marker are added before switchcolor, so they are in place when it
    // starts.
    auto swatch = [&](const char* name, Color c) {
      Node& n = panel_node.create_child(name);
      n.add_component<ImageView>().set_color(c);
      n.add_component<Button>();
      n.create_child("Marker").set_active(false);
      auto& s = n.add_component<switchcolor>();
      // All swatches hold the same gradient and the same two sprites, so a change made to these
      // through one swatch is seen by the others.
      s.color = swatch_preset;
      s.colorindice = &indicator;
      s.color1 = top_next;
      s.color2 = bottom_next;
      return &s;
    };
    red = swatch("Red", {1, 0, 0, 1});
    blue = swatch("Blue", {0, 0, 1, 1});
    green = swatch("Green", {0, 1, 0, 1});
    // The only swatch with an alpha below 1, for checking what happens to transparency.
    half = swatch("Half", {1, 1, 1, 0.5f});
  }
};

// Each test gets a fresh editor and the controllers' statics as at class start, whatever a
// test before it set by hand.
struct EditorFixture : ::testing::Test {
  // The statics are reset before the world is made, because its constructor already runs a frame
  // in which the controllers start.
  void SetUp() override {
    Uimanager::reset_statics();
    switchcolor::reset_statics();
    WarpTextExample::reset_statics();
    SliderController::reset_statics();
    screen = std::make_unique<EditorWorld>();
  }
  std::unique_ptr<EditorWorld> screen;
};

}  // namespace brenvale::test_support
