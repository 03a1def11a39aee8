// The editor screen's layout, on a 480 x 854 reference canvas.
#include "app/design/editor/EditorScreen.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/ColourPanel.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/FontPanel.hpp"
#include "app/design/editor/PresetDesigns.hpp"
#include "app/design/editor/PresetPanel.hpp"
#include "app/design/editor/TextPanel.hpp"
#include "app/design/editor/WarpPanel.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/CanvasScaler.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/fontselector.hpp"
#include "workspace/options.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

namespace {

constexpr Vec2 kPanelSize{456, 280};

FontAssetPtr load_font(FontLibrary& fonts, const char* path) {
  auto f = fonts.load(path);
  return f.ok() ? f.font : fonts.default_font();
}

}  // namespace

void EditorScreen::build(Node& root, Engine& engine, const std::string& assets_dir) {
  EditorParts parts;
  parts.engine = &engine;
  parts.assets_dir = assets_dir;
  for (const char* path : EditorStyle::kFonts)
    parts.fonts.push_back(load_font(engine.fonts(), path));

  Node& canvas = root.create_child("Editor");
  parts.canvas = &canvas.add_component<Canvas>();
  auto& scaler = canvas.add_component<CanvasScaler>();
  scaler.set_reference_resolution({480, 854});
  scaler.set_match_width_or_height(0.5f);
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
  bar.rect().place({0.5f, 1}, {0, -8}, {464, 52}, {0.5f, 1});
  TextView& title = Widgets::text(bar, "Title", "BRENVALE", 30, {-120, 0}, {200, 44});
  title.set_font(parts.fonts[0]);
  title.set_color(EditorStyle::kAccent);
  title.set_align(TextAlign::Left);
  Node& on = Widgets::button(bar, "GesturesOn", "MOVE TEXT", {110, 0}, {140, 40});
  Node& off = Widgets::button(bar, "GesturesOff", "LOCK", {205, 0}, {44, 40});
  off.get_component<ImageView>()->set_color(EditorStyle::kTabIdle);
  off.get_component<ImageView>()->set_gradient_bottom(EditorStyle::kTabIdle);
  off.child(0)->get_component<TextView>()->set_font_size(13);
  on.child(0)->get_component<TextView>()->set_font_size(15);
  parts.gestures_on = on.get_component<Button>();
  parts.gestures_off = off.get_component<Button>();
}

void EditorScreen::build_box(Node& canvas, EditorParts& parts) {
  Node& box = canvas.create_child("Box");
  box.rect().place({0.5f, 1}, {0, -64}, {420, 420}, {0.5f, 1});
  auto& face = Widgets::panel(box, {0.13f, 0.12f, 0.22f, 1}, {0.05f, 0.05f, 0.10f, 1}, 0);
  face.set_border(2, {1, 1, 1, 0.08f});
  parts.box = &box;

  Node& logo = box.create_child("Logo");
  logo.rect().place({0.5f, 0.5f}, {0, 24}, {310, 310});
  auto& raw = logo.add_component<RawImageView>();
  raw.raycast_target = false;
  if (auto* loader = parts.engine->service<ImageFileLoader>())
    raw.set_texture(loader->load(parts.assets_dir + "/builtin/emblem1.png"));
  parts.mainLogo = &raw;

  Node& holder = box.create_child("TextHolder");
  holder.rect().place({0.5f, 0.5f}, {0, -130}, {400, 130});
  Node& text = holder.create_child("Text");
  text.rect().stretch();
  auto& label = text.add_component<RichTextLabel>();
  label.set_text("LEGEND");
  label.set_font(parts.fonts[0]);
  label.set_font_size(104);
  label.set_auto_size(true, 40);  // long names shrink to fit the capture area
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
}

void EditorScreen::build_tabs(Node& canvas, EditorParts& parts) {
  Node& area = canvas.create_child("Panels");
  area.rect().place({0.5f, 0}, {0, 10}, kPanelSize, {0.5f, 0});
  Widgets::panel(area, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 22);
  std::vector<Handle<Node>> pages = {
      &TextPanel::build(area, parts), &PresetPanel::build(area, parts),
      &ColourPanel::build(area, parts.colours), &FontPanel::build(area, parts, parts.font_swatches),
      &WarpPanel::build(area, parts)};
  const char* names[] = {"TEXT", "PRESETS", "COLOUR", "FONT", "WARP"};
  Node& bar = canvas.create_child("Tabs");
  bar.rect().place({0.5f, 0}, {0, kPanelSize.y + 16}, {456, 42}, {0.5f, 0});
  std::vector<Handle<Node>> tabs;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    float x = -182 + 91.0f * static_cast<float>(i);
    tabs.push_back(&Widgets::button(bar, std::string(names[i]), names[i], {x, 0}, {86, 40}));
    tabs.back()->child(0)->get_component<TextView>()->set_font_size(15);
  }
  // A tab shows its page alone and lights itself.
  auto select = [pages, tabs](std::size_t chosen) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]) pages[i]->set_active(i == chosen);
      if (!tabs[i]) continue;
      auto* face = tabs[i]->get_component<ImageView>();
      face->set_color(i == chosen ? EditorStyle::kAccent : EditorStyle::kTabIdle);
      face->set_gradient_bottom(i == chosen ? EditorStyle::kAccentDeep : EditorStyle::kTabIdle);
    }
  };
  for (std::size_t i = 0; i < tabs.size(); ++i)
    tabs[i]->get_component<Button>()->bind(std::string("tab ") + names[i],
                                           [select, i] { select(i); });
  select(1);
}

void EditorScreen::build_prompts(Node& canvas, EditorParts& parts) {
  TextView& hint = Widgets::text(*parts.box, "GestureHint", "Pinch, twist and drag the text", 16,
                                 {0, 186}, {400, 28});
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

Node& EditorScreen::offer_panel(Node& canvas, const char* name, const char* title,
                                const char* action) {
  Node& panel = canvas.create_child(name);
  panel.rect().stretch();
  Widgets::panel(panel, {0, 0, 0, 0.7f}, {0, 0, 0, 0.8f}, 0);
  Node& card = panel.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {0, 0}, {400, 260});
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 24);
  Widgets::text(card, "Title", title, 24, {0, 70}, {380, 40});
  Widgets::button(card, "Action", action, {-95, -70}, {170, 56});
  Node& close = Widgets::button(card, "Close", "LATER", {95, -70}, {170, 56});
  close.get_component<ImageView>()->set_color(EditorStyle::kTabIdle);
  close.get_component<ImageView>()->set_gradient_bottom(EditorStyle::kTabIdle);
  close.get_component<Button>()->bind("close", [p = Handle<Node>(&panel)] {
    if (p) p->set_active(false);
  });
  panel.set_active(false);
  return panel;
}

void EditorScreen::wire(Node& canvas, EditorParts& parts) {
  Node& holder = canvas.create_child("Workspace");
  holder.rect().stretch();
  auto& ui = holder.add_component<Uimanager>();
  ui.mainLogo = parts.mainLogo;
  ui.editext = parts.editext;
  ui.maintext = parts.maintext;
  ui.textpanel = parts.textpanel;
  ui.box = parts.box;
  ui.textrect = parts.textrect;
  ui.canvas = parts.canvas;
  ui.rewardpanel = parts.rewardpanel;
  ui.scrolrect = parts.scrolrect;
  ui.packs = parts.packs;
  ui.Rateuspanel = parts.Rateuspanel;
  ui.gesturtuto = parts.gesturtuto;
  ui.fingergestue_gameobject = parts.fingergestue_gameobject;
  Handle<Uimanager> h = &ui;
  bind_presets(ui, parts);
  bind_colours(parts);
  bind_fonts(parts);
  parts.apply_text->bind("setmesh", [h] { h->setmesh(); });
  parts.editext->node().parent()->get_component<TextField>()->on_end_edit(
      [h](const std::string&) { h->setmesh(); });
  parts.gestures_on->bind("Activategesture", [h] { h->Activategesture(); });
  parts.gestures_off->bind("disablegesture", [h] { h->disablegesture(); });
}

void EditorScreen::bind_presets(Uimanager& ui, EditorParts& parts) {
  const auto& designs = PresetDesigns::all();
  for (std::size_t i = 0; i < parts.presets.size(); ++i) {
    const PresetDesign& d = designs[i];
    auto& op = parts.presets[i]->add_component<options>();
    op.position = d.position;
    op.rotation = d.rotation;
    op.scale = d.scale;
    op.textmeshcolor = d.outline;
    op.color = std::make_shared<ColorGradient>(ColorGradient::vertical(d.top, d.bottom));
    op.angelScaleFactor = d.amount;
    op.wraptype = d.wrap;
    ui.ops.push_back(&op);
    parts.presets[i]->get_component<Button>()->bind(
        "setoptions", [ui = Handle<Uimanager>(&ui), op = Handle<options>(&op)] {
          if (ui && op) ui->setoptions(*op);
        });
  }
  Node& panel = *parts.scrolrect->node().parent();
  for (int page = 0; page < static_cast<int>(parts.packs.size()); ++page) {
    Node* b = panel.find("Page" + std::to_string(page + 1));
    b->get_component<Button>()->bind("changepack",
                                     [ui = Handle<Uimanager>(&ui), page] { ui->changepack(page); });
  }
}

void EditorScreen::bind_colours(EditorParts& parts) {
  // Every swatch writes into one preset, so two taps in gradient mode fill its two halves.
  auto shared = std::make_shared<ColorGradient>(ColorGradient::solid({1, 1, 1, 1}));
  ColourPanelParts& c = parts.colours;
  switchcolor* first = nullptr;
  for (auto& node : c.swatches) {
    auto& sw = node->add_component<switchcolor>();
    sw.color = shared;
    sw.colorindice = c.indicator;
    sw.color1 = c.color1;
    sw.color2 = c.color2;
    if (!first) first = &sw;
    node->get_component<Button>()->bind("changecol",
                                        [s = Handle<switchcolor>(&sw)] { s->changecol(); });
  }
  Handle<switchcolor> s = first;
  c.gradient->get_component<Button>()->bind("GRADIAN", [s] { s->GRADIAN(); });
  c.one_colour->get_component<Button>()->bind("ONECOLOR", [s] { s->ONECOLOR(); });
  c.default_colour->get_component<Button>()->bind("defaultcolor", [s] { s->defaultcolor(); });
}

void EditorScreen::bind_fonts(EditorParts& parts) {
  for (std::size_t i = 0; i < parts.font_swatches.size(); ++i) {
    auto& fs = parts.font_swatches[i]->add_component<fontselector>();
    fs.font = parts.fonts[i];
    fs.maintext = parts.maintext;
    parts.font_swatches[i]->get_component<Button>()->bind(
        "setfont", [f = Handle<fontselector>(&fs)] { f->setfont(); });
  }
}

}  // namespace brenvale
