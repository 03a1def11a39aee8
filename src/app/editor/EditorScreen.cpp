// The editor screen's layout, on a 480 x 854 reference canvas.
#include "app/editor/EditorScreen.hpp"

#include "app/Widgets.hpp"
#include "app/editor/ColourPanel.hpp"
#include "app/editor/EditorParts.hpp"
#include "app/editor/EditorStyle.hpp"
#include "app/editor/FontPanel.hpp"
#include "app/editor/PresetPanel.hpp"
#include "app/editor/TextPanel.hpp"
#include "app/editor/WarpPanel.hpp"
#include "platform/media/ImageFileLoader.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/text/FontLibrary.hpp"
#include "platform/text/RichTextLabel.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/RawImageView.hpp"
#include "platform/ui/TextView.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {

namespace {

// Builds the editor's node tree under a given root and gathers pointers to its working pieces in
// one EditorParts. The fonts and the canvas come first, then the top bar, the artwork box, the
// tabbed panels and the prompts. The builders share their results through that record, so their
// order matters: the title and the label take a font from it, and the prompts hang two nodes
// inside the box stored there. The panels are built by classes of their own, and the tabs then
// switch between them.
constexpr Vec2 kPanelSize{456, 280};

// A font that fails to load is replaced by the library's default, so the list build makes from
// kFonts keeps one entry per path and its indices still match.
FontAssetPtr load_font(const char* path) {
  auto f = FontLibrary::shared().load(path);
  return f.ok() ? f.font : FontLibrary::shared().default_font();
}

}  // namespace

// The parts record is a local and ends with this call. A callback that outlives the build must
// copy the pointers or handles it needs, never keep a reference to the record.
void EditorScreen::build(Node& root, Engine& engine, const std::string& assets_dir) {
  EditorParts parts;
  parts.engine = &engine;
  parts.assets_dir = assets_dir;
  for (const char* path : EditorStyle::kFonts) parts.fonts.push_back(load_font(path));

  Node& canvas = root.create_child("Editor");
  parts.canvas = &canvas.add_component<Canvas>();
  auto& scaler = canvas.add_component<CanvasScaler>();
  scaler.reference_resolution = {480, 854};
  scaler.match_width_or_height = 0.5f;
  Node& bg = canvas.create_child("Background");
  bg.rect().stretch();
  Widgets::panel(bg, EditorStyle::kBackgroundTop, EditorStyle::kBackgroundBottom, 0);

  build_top_bar(canvas, parts);
  build_box(canvas, parts);
  build_tabs(canvas, parts);
  build_prompts(canvas, parts);
  wire(canvas, parts);
}

void EditorScreen::build_top_bar(Node& canvas, EditorParts& parts) {
  Node& bar = canvas.create_child("TopBar");
  // Hung from the top edge: a gap of 8 and a height of 52 end the bar at 60, just above the box,
  // which starts at 64.
  bar.rect().place({0.5f, 1}, {0, -8}, {464, 52}, {0.5f, 1});
  TextView& title = Widgets::text(bar, "Title", "BRENVALE", 30, {-120, 0}, {200, 44});
  title.font = parts.fonts[0];
  title.color = EditorStyle::kAccent;
  title.align = TextAlign::Left;
  Node& on = Widgets::button(bar, "GesturesOn", "MOVE TEXT", {110, 0}, {140, 40});
  Node& off = Widgets::button(bar, "GesturesOff", "LOCK", {205, 0}, {44, 40});
  // Both ends of the gradient get the same colour, which makes the face flat; setting one alone
  // would leave a blend.
  off.get_component<ImageView>()->set_color(EditorStyle::kTabIdle);
  off.get_component<ImageView>()->gradient_bottom = EditorStyle::kTabIdle;
  // The button's label is reached as its first child, so this relies on Widgets::button creating
  // the label before any other child.
  off.child(0)->get_component<TextView>()->font_size = 13;
  on.child(0)->get_component<TextView>()->font_size = 15;
  parts.gestures_on = on.get_component<Button>();
  parts.gestures_off = off.get_component<Button>();
}

void EditorScreen::build_box(Node& canvas, EditorParts& parts) {
  Node& box = canvas.create_child("Box");
  box.rect().place({0.5f, 1}, {0, -64}, {420, 420}, {0.5f, 1});
  auto& face = Widgets::panel(box, {0.13f, 0.12f, 0.22f, 1}, {0.05f, 0.05f, 0.10f, 1}, 0);
  face.border_width = 2;
  face.border_color = {1, 1, 1, 0.08f};
  parts.box = &box;

  Node& logo = box.create_child("Logo");
  logo.rect().place({0.5f, 0.5f}, {0, 24}, {310, 310});
  auto& raw = logo.add_component<RawImageView>();
  raw.raycast_target = false;
  // The loader is looked up as a service and may be absent; the logo then stays without a picture,
  // but its view is still built and recorded.
  if (auto* loader = parts.engine->service<ImageFileLoader>())
    raw.set_texture(loader->load(parts.assets_dir + "/builtin/emblem1.png"));
  parts.mainLogo = &raw;

  Node& holder = box.create_child("TextHolder");
  holder.rect().place({0.5f, 0.5f}, {0, -130}, {400, 130});
  Node& text = holder.create_child("Text");
  // The text fills its holder, so the holder's rectangle decides where the text sits and how much
  // room it has.
  text.rect().stretch();
  auto& label = text.add_component<RichTextLabel>();
  label.set_text("LEGEND");
  label.set_font(parts.fonts[0]);
  label.set_font_size(104);
  label.set_color_gradient(std::make_shared<ColorGradient>(
      ColorGradient::vertical({1.0f, 0.86f, 0.25f, 1}, {0.95f, 0.30f, 0.05f, 1})));
  auto& warp = text.add_component<WarpTextExample>();
  // Keys read as position, value, slope in and slope out: the curve climbs from 0 to 1 at the
  // middle, where it is level, and falls back to 0, a symmetrical arch.
  warp.wrapcurv = std::make_shared<KeyframeCurve>(
      std::vector<Keyframe>{{0, 0, 2.6f, 2.6f}, {0.5f, 1, 0, 0}, {1, 0, -2.6f, -2.6f}});
  // Deform mode's curve: ends a little taller than the middle (times the bend of 3).
  warp.VertexCurve = std::make_shared<KeyframeCurve>(
      std::vector<Keyframe>{{0, 0.46f, 0, 0}, {0.5f, 0.33f, 0, 0}, {1, 0.46f, 0, 0}});
  // Two different nodes are recorded: textrect is the outer holder with the placed rectangle, text
  // the inner node that carries the label and the warp.
  parts.textrect = &holder;
  parts.text = &text;
  parts.maintext = &label;
}

void EditorScreen::build_tabs(Node& canvas, EditorParts& parts) {
  Node& area = canvas.create_child("Panels");
  area.rect().place({0.5f, 0}, {0, 10}, kPanelSize, {0.5f, 0});
  Widgets::panel(area, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 22);
  // A braced list is evaluated left to right, so the panels are created in this order. The names
  // below must follow it, with one name per page, because both are read with the same index.
  std::vector<Handle<Node>> pages = {
      &TextPanel::build(area, parts), &PresetPanel::build(area, parts),
      &ColourPanel::build(area, parts.colours), &FontPanel::build(area, parts, parts.font_swatches),
      &WarpPanel::build(area, parts)};
  const char* names[] = {"TEXT", "PRESETS", "COLOUR", "FONT", "WARP"};
  Node& bar = canvas.create_child("Tabs");
  // The area covers 10 to 290 above the bottom edge; the tabs start at 280 + 16 = 296, which
  // leaves a gap of 6.
  bar.rect().place({0.5f, 0}, {0, kPanelSize.y + 16}, {456, 42}, {0.5f, 0});
  std::vector<Handle<Node>> tabs;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Five tabs 91 apart are centred on the bar: x runs -182, -91, 0, 91, 182. At 86 wide they
    // leave gaps of 5 and reach 225 either side, inside the bar's half width of 228.
    float x = -182 + 91.0f * static_cast<float>(i);
    tabs.push_back(&Widgets::button(bar, std::string(names[i]), names[i], {x, 0}, {86, 40}));
    tabs.back()->child(0)->get_component<TextView>()->font_size = 15;
  }
  // A tab shows its page alone and lights itself.
  auto select = [pages, tabs](std::size_t chosen) {
    // The handle lists are captured by value because the callbacks outlive this function's
    // vectors, and both handles are tested before use.
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]) pages[i]->set_active(i == chosen);
      if (!tabs[i]) continue;
      auto* face = tabs[i]->get_component<ImageView>();
      face->set_color(i == chosen ? EditorStyle::kAccent : EditorStyle::kTabIdle);
      face->gradient_bottom = i == chosen ? EditorStyle::kAccentDeep : EditorStyle::kTabIdle;
    }
  };
  // Every button holds its own copy of select and of its index, so a tap does not depend on the
  // loop variable.
  for (std::size_t i = 0; i < tabs.size(); ++i)
    tabs[i]->get_component<Button>()->bind(std::string("tab ") + names[i],
                                           [select, i] { select(i); });
  // Starts on PRESETS, index 1. This call also hides the other four pages, which nothing above has
  // done.
  select(1);
}

// Needs parts.box, so it runs after build_box. The hint, the marker and the rate panel are all
// built hidden and recorded for other code to show.
void EditorScreen::build_prompts(Node& canvas, EditorParts& parts) {
  TextView& hint = Widgets::text(*parts.box, "GestureHint", "Pinch, twist and drag the text", 16,
                                 {0, 186}, {400, 28});
  hint.color = {1, 1, 1, 0.75f};
  hint.node().set_active(false);
  parts.gesturtuto = &hint.node();
  Node& on = parts.box->create_child("GesturesActive");
  on.rect().place({1, 1}, {-12, -12}, {14, 14}, {1, 1});
  Widgets::panel(on, EditorStyle::kAccent, EditorStyle::kAccentDeep, 7).raycast_target = false;
  on.set_active(false);
  parts.fingergestue_gameobject = &on;

  Node& rate = canvas.create_child("RatePanel");
  rate.rect().stretch();
  Widgets::panel(rate, {0, 0, 0, 0.7f}, {0, 0, 0, 0.8f}, 0);
  Node& card = rate.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {0, 0}, {400, 260});
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 24);
  Widgets::text(card, "Title", "ENJOYING BRENVALE?", 26, {0, 70}, {380, 40});
  Node& close = Widgets::button(card, "Later", "LATER", {0, -70}, {200, 56});
  // Holds a handle rather than a reference to the panel and tests it on the tap. LATER hides the
  // panel without destroying it, so the same node can be shown again.
  close.get_component<Button>()->bind("close", [r = Handle<Node>(&rate)] {
    if (r) r->set_active(false);
  });
  rate.set_active(false);
  parts.Rateuspanel = &rate;
}

void EditorScreen::wire(Node& /*canvas*/, EditorParts& parts) {
  (void)parts;
}

}  // namespace brenvale
