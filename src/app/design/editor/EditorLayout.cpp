// The editor screen's node trees, on a 480 x 854 reference canvas that is letterboxed, so the
// panel flow's targets land on the same places whatever the window's shape.
#include "app/design/editor/EditorLayout.hpp"

#include <tuple>

#include "app/design/LetterboxCanvas.hpp"
#include "app/design/Widgets.hpp"
#include "app/design/editor/ClipArea.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EmblemPanel.hpp"
#include "app/design/editor/GalleryPanel.hpp"
#include "app/design/editor/HistoryPanel.hpp"
#include "app/design/editor/LogoPanel.hpp"
#include "app/design/editor/PromotionCard.hpp"
#include "app/design/editor/SizesPanel.hpp"
#include "app/design/editor/StepLabel.hpp"
#include "app/design/editor/StylingPanel.hpp"
#include "app/design/editor/TextPanel.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "screens/AnimationManager.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/Tagline.hpp"

namespace brenvale {

namespace {

// A button in the quiet look: the dark face of idle controls.
Node& quiet_button(Node& parent, const std::string& name, const std::string& label, Vec2 pos,
                   Vec2 size) {
  Node& b = Widgets::button(parent, name, label, pos, size);
  b.get_component<ImageView>()->set_color(EditorStyle::kTabIdle);
  b.get_component<ImageView>()->set_gradient_bottom(EditorStyle::kTabIdle);
  return b;
}

}  // namespace

Node& EditorLayout::build(Node& root, EditorParts& parts) {
  Engine& engine = *parts.engine;
  Node& canvas = root.create_child("Editor");
  parts.canvas = &canvas.add_component<LetterboxCanvas>(Vec2{480, 854});
  // The bars beside a letterboxed design take the background's darkest colour.
  engine.set_clear_color(EditorStyle::kBackgroundBottom);
  Node& bg = canvas.create_child("Background");
  bg.rect().stretch();
  Widgets::panel(bg, EditorStyle::kBackgroundTop, EditorStyle::kBackgroundBottom, 0);

  build_top_bar(canvas, parts);
  build_box(canvas, parts);
  build_text_row(canvas, parts);
  HistoryPanel::place(canvas);
  EmblemPanel::place(canvas);
  LogoPanel::build(canvas, parts);
  StylingPanel::build(canvas, parts);
  build_finish(canvas, parts);
  PromotionCard::build(canvas, parts);
  build_banner_areas(canvas, parts);
  TextPanel::build_notice(canvas, *parts.textpanel);
  GalleryPanel::build(canvas, parts);
  parts.sizespanel = &SizesPanel::build(canvas);
  build_prompts(canvas, parts);
  build_saving(canvas, parts);
  return canvas;
}

void EditorLayout::build_top_bar(Node& canvas, EditorParts& parts) {
  Node& bar = canvas.create_child("TopBar");
  bar.rect().place({0.5f, 1}, {0, -4}, {464, 48}, {0.5f, 1});
  TextView& title = Widgets::text(bar, "Title", "BRENVALE", 28, {0, 8}, {200, 30});
  title.set_font(parts.fonts[0]);
  title.set_color(EditorStyle::kAccent);
  TextView& step = Widgets::text(bar, "Step", "", 12, {0, -15}, {220, 16});
  step.set_color(EditorStyle::kMuted);
  step.node().add_component<StepLabel>();
  parts.flow.back = &quiet_button(bar, "Back", "BACK", {-182, 0}, {96, 40});
  parts.flow.next = &Widgets::button(bar, "Next", "NEXT", {182, 0}, {96, 40});
}

void EditorLayout::build_box(Node& canvas, EditorParts& parts) {
  Node& box = canvas.create_child("Box");
  // Pivot at the centre (the capture geometry takes the pivot for the rectangle's centre),
  // shown smaller with its top edge kept, so that the logo step has room for the centre banner.
  box.rect().place({0.5f, 1}, {0, -56 - kBoxSide * kBoxScale / 2}, {kBoxSide, kBoxSide});
  box.rect().set_local_scale({kBoxScale, kBoxScale, 1});
  auto& face = Widgets::panel(box, {0.13f, 0.12f, 0.22f, 1}, {0.05f, 0.05f, 0.10f, 1}, 0);
  face.set_border(2, {1, 1, 1, 0.08f});
  box.add_component<ClipArea>();
  parts.box = &box;

  Node& logo = box.create_child("Logo");
  logo.rect().place({0.5f, 0.5f}, {0, kLogoRise}, {kLogoSide, kLogoSide});
  auto& raw = logo.add_component<RawImageView>();
  raw.raycast_target = false;
  if (auto* loader = parts.engine->service<ImageFileLoader>())
    raw.set_texture(loader->load(parts.assets_dir + "/builtin/emblem1.png"));
  parts.mainLogo = &raw;

  Node& holder = box.create_child("TextHolder");
  holder.rect().place({0.5f, 0.5f}, {0, -113}, {350, 112});
  Node& text = holder.create_child("Text");
  text.rect().stretch();
  auto& label = text.add_component<RichTextLabel>();
  label.set_text("LEGEND");
  label.set_font(parts.fonts[0]);
  label.set_font_size(90);
  label.set_auto_size(true, 34);  // long names shrink to fit the capture area
  label.set_color_gradient(std::make_shared<ColorGradient>(
      ColorGradient::vertical({1.0f, 0.86f, 0.25f, 1}, {0.95f, 0.30f, 0.05f, 1})));
  auto& warp = text.add_component<WarpTextExample>();
  warp.wrapcurv = std::make_shared<KeyframeCurve>(
      std::vector<Keyframe>{{0, 0, 6.5f, 6.5f}, {0.5f, 2.5f, 0, 0}, {1, 0, -6.5f, -6.5f}});
  // Deform mode's curve: ends a little taller than the middle (times the bend of 3).
  warp.VertexCurve = std::make_shared<KeyframeCurve>(
      std::vector<Keyframe>{{0, 0.46f, 0, 0}, {0.5f, 0.33f, 0, 0}, {1, 0.46f, 0, 0}});
  parts.textrect = &holder;
  parts.text = &text;
  label.material()->set_color("_OutlineColor", {0.16f, 0.04f, 0, 1});
  label.material()->set_float("_OutlineWidth", 0.3f);
  parts.maintext = &label;
  build_tagline(holder, parts);
}

// The tag line rides in the text's rectangle, so gestures take it along; empty at first.
void EditorLayout::build_tagline(Node& holder, EditorParts& parts) {
  Node& node = holder.create_child("Tagline");
  node.rect().place({0.5f, 0.5f}, {0, 0}, {340, 40});
  auto& label = node.add_component<RichTextLabel>();
  auto& tagline = node.add_component<Tagline>();
  tagline.label = &label;
  tagline.logo = parts.maintext;
  parts.tagline = &tagline;
}

void EditorLayout::build_text_row(Node& canvas, EditorParts& parts) {
  TextPanel::build(canvas, parts);
  // The gesture switch: the lit side is the one in force.
  Node& gestures = canvas.create_child("Gestures");
  gestures.rect().place({0.5f, 0.5f}, {174, 50}, {116, 44});
  Widgets::panel(gestures, {0.05f, 0.05f, 0.09f, 1}, {0.05f, 0.05f, 0.09f, 1}, 22);
  Node& on = quiet_button(gestures, "On", "MOVE", {-28, 0}, {56, 40});
  Node& off = Widgets::button(gestures, "Off", "LOCK", {28, 0}, {56, 40});
  for (Node* b : {&on, &off}) b->child(0)->get_component<TextView>()->set_font_size(13);
  parts.gestures_on = on.get_component<Button>();
  parts.gestures_off = off.get_component<Button>();
  parts.flow.controlobjec = &gestures;
  parts.flow.btnpanel = &gestures;
}

void EditorLayout::build_finish(Node& canvas, EditorParts& parts) {
  Node& panel = canvas.create_child("Finish");
  // Bottom-anchored by its bottom edge: at y -120 it is wholly below the screen.
  panel.rect().place({0.5f, 0}, AnimationManager::kFinishAway, {464, 104}, {0.5f, 0});
  Widgets::panel(panel, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 22);
  TextView& ready = Widgets::text(panel, "Ready", "YOUR LOGO IS READY", 16, {-110, 30}, {220, 24});
  ready.set_color(EditorStyle::kMuted);
  parts.flow.save = &Widgets::button(panel, "Save", "SAVE", {-171, -14}, {108, 56});
  parts.flow.share = &quiet_button(panel, "Share", "SHARE", {-57, -14}, {108, 56});
  // Pictures beyond the screen: three times its resolution, and one without the background.
  quiet_button(panel, "Export", "EXPORT 3x", {57, -14}, {108, 56});
  quiet_button(panel, "Png", "PNG", {171, -14}, {108, 56});
  for (const char* name : {"Save", "Share", "Export", "Png"})
    panel.find(name)->find("Label")->get_component<TextView>()->set_font_size(17);
  // Sizes by use, and vector documents, in the row above.
  for (auto [name, label, x, width] : {std::tuple{"Sizes", "SIZES", 70.0f, 84.0f},
                                       {"Svg", "SVG", 148.0f, 60.0f},
                                       {"Pdf", "PDF", 206.0f, 48.0f}})
    quiet_button(panel, name, label, {x, 30}, {width, 28})
        .find("Label")
        ->get_component<TextView>()
        ->set_font_size(13);
  parts.flow.finishpanel = &panel;
}

// Where the advert network's banners land: the bottom strip that the styling and finish
// panels stay above, and the slot of the logo step between the text row and the category
// row, where the ad overlay centres the medium rectangle. Nothing is drawn here.
void EditorLayout::build_banner_areas(Node& canvas, EditorParts& parts) {
  Node& areas = canvas.create_child("Banners");
  areas.rect().stretch();
  // An adaptive banner on a 360 dp phone is 56 dp tall.
  areas.create_child("Bottom").rect().place({0.5f, 0}, {0, 0}, {480, 75}, {0.5f, 0});
  areas.create_child("Centre").rect().place({0.5f, 0.5f}, {0, -145.5f}, {400, 333});
  parts.banners = &areas;
}

void EditorLayout::build_prompts(Node& canvas, EditorParts& parts) {
  TextView& hint = Widgets::text(*parts.box, "GestureHint", "Pinch, twist and drag the text", 15,
                                 {0, kHintY}, {kHintLine.width, kHintLine.height});
  hint.set_color({1, 1, 1, 0.75f});
  parts.gesturtuto = &hint.node();
  Node& on = parts.box->create_child("GesturesActive");
  on.rect().place({1, 1}, {-12, -12}, {14, 14}, {1, 1});
  Widgets::panel(on, EditorStyle::kAccent, EditorStyle::kAccentDeep, 7).raycast_target = false;
  on.set_active(false);
  parts.fingergestue_gameobject = &on;

  Node& rate = offer_panel(canvas, "RatePanel", "ENJOYING BRENVALE?", "RATE");
  parts.Rateuspanel = &rate;
  parts.rewardpanel = &offer_panel(canvas, "RewardPanel", "UNLOCK WITH AN ADVERT", "WATCH");
}

// A card over a dimmed screen: "saving" shows it, "saved" changes its words, and it goes
// when both are off.
void EditorLayout::build_saving(Node& canvas, EditorParts& parts) {
  Node& overlay = canvas.create_child("SavingOverlay");
  overlay.rect().stretch();
  Widgets::panel(overlay, {0, 0, 0, 0.6f}, {0, 0, 0, 0.7f}, 0);
  Node& card = overlay.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {0, 0}, {360, 120});
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 24);
  TextView& words = Widgets::text(card, "Label", "SAVING...", 22, {0, 0}, {330, 40});
  words.set_color(EditorStyle::kAccent);
  auto& anim = overlay.add_component<Animator>();
  anim.on_change([words = Handle<TextView>(&words)](Animator& a, const std::string&, bool) {
    bool shown = a.get_bool("saving") || a.get_bool("saved");
    if (words) words->set_text(a.get_bool("saved") ? "SAVED TO YOUR GALLERY" : "SAVING...");
    if (!shown || a.node().active_self()) return a.node().set_active(shown);
    // It comes up from the next frame on: the frame of the tap is the one a save captures.
    a.engine()->ui_queue().post([h = Handle<Animator>(&a)] {
      if (h) h->node().set_active(h->get_bool("saving") || h->get_bool("saved"));
    });
  });
  overlay.set_active(false);
  parts.flow.saving = &overlay;
  build_not_saved(canvas, parts);
}

// Where the saving card was, once it has gone: a save or an export that stored nothing
// says so, and why on a line of its own. Taps go through it.
void EditorLayout::build_not_saved(Node& canvas, EditorParts& parts) {
  Node& plate = canvas.create_child("NotSaved");
  plate.rect().place({0.5f, 0.5f}, {0, 0}, {440, 72});
  Widgets::panel(plate, {0.10f, 0.03f, 0.05f, 0.95f}, {0.10f, 0.03f, 0.05f, 0.95f}, 14)
      .raycast_target = false;
  Widgets::text(plate, "Title", "Could not save the logo", 17, {0, 14}, {420, 26})
      .set_color({1, 0.45f, 0.4f, 1});
  Widgets::text(plate, "Why", "", 14, {0, -14}, {420, 22}).set_color({1, 0.8f, 0.78f, 1});
  plate.set_active(false);
  parts.flow.not_saved = &plate;
}

Node& EditorLayout::offer_panel(Node& canvas, const char* name, const char* title,
                                const char* action) {
  Node& panel = canvas.create_child(name);
  panel.rect().stretch();
  Widgets::panel(panel, {0, 0, 0, 0.7f}, {0, 0, 0, 0.8f}, 0);
  Node& card = panel.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {0, 0}, {400, 260});
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 24);
  // The action comes first: the item reward lock takes the card's first child as its button.
  Widgets::button(card, "Action", action, {-95, -70}, {170, 56});
  Widgets::text(card, "Title", title, 24, {0, 70}, {380, 40});
  quiet_button(card, "Close", "LATER", {95, -70}, {170, 56});
  panel.set_active(false);
  return panel;
}

}  // namespace brenvale
