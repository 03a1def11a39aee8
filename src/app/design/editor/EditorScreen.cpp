// The editor screen's layout, on a 480 x 854 reference canvas that is letterboxed, so the
// panel flow's targets land on the same places whatever the window's shape.
#include "app/design/editor/EditorScreen.hpp"

#include "app/design/LetterboxCanvas.hpp"
#include "app/design/Widgets.hpp"
#include "app/design/editor/BackKeyButton.hpp"
#include "app/design/editor/BannerSwitch.hpp"
#include "app/design/editor/ClipArea.hpp"
#include "app/design/editor/ColourPanel.hpp"
#include "app/design/editor/ColourPicker.hpp"
#include "app/design/editor/CustomFonts.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/FrontPanels.hpp"
#include "app/design/editor/GalleryPanel.hpp"
#include "app/design/editor/HistoryPanel.hpp"
#include "app/design/editor/LockedLayouts.hpp"
#include "app/design/editor/LogoPanel.hpp"
#include "app/design/editor/PresetDesigns.hpp"
#include "app/design/editor/PromotionCard.hpp"
#include "app/design/editor/StepLabel.hpp"
#include "app/design/editor/StylingPanel.hpp"
#include "app/design/editor/TextPanel.hpp"
#include "catalog/AssetManager.hpp"
#include "export/LogoExport.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"
#include "screens/NotScreenResizeAndroid.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/options.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

namespace {

FontAssetPtr load_font(FontLibrary& fonts, const char* path) {
  auto f = fonts.load(path);
  return f.ok() ? f.font : fonts.default_font();
}

// A button in the quiet look: the dark face of idle controls.
Node& quiet_button(Node& parent, const std::string& name, const std::string& label, Vec2 pos,
                   Vec2 size) {
  Node& b = Widgets::button(parent, name, label, pos, size);
  b.get_component<ImageView>()->set_color(EditorStyle::kTabIdle);
  b.get_component<ImageView>()->set_gradient_bottom(EditorStyle::kTabIdle);
  return b;
}

// Lights the chosen one of a group of buttons and dims the others.
void light(const std::vector<Handle<Node>>& group, const Node* chosen) {
  for (const auto& b : group) {
    if (!b) continue;
    auto* face = b->get_component<ImageView>();
    bool on = b.get() == chosen;
    face->set_color(on ? EditorStyle::kAccent : EditorStyle::kTabIdle);
    face->set_gradient_bottom(on ? EditorStyle::kAccentDeep : EditorStyle::kTabIdle);
  }
}

}  // namespace

void EditorScreen::build(Node& root, Engine& engine, const std::string& assets_dir,
                         const std::string& store_link) {
  EditorParts parts;
  parts.engine = &engine;
  parts.assets_dir = assets_dir;
  parts.store_link = store_link;
  for (const char* path : EditorStyle::kFonts)
    parts.fonts.push_back(load_font(engine.fonts(), path));
  for (FontAssetPtr& own : CustomFonts::from_data_folder(engine))
    parts.fonts.push_back(std::move(own));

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
  LogoPanel::build(canvas, parts);
  StylingPanel::build(canvas, parts);
  build_finish(canvas, parts);
  PromotionCard::build(canvas, parts);
  build_banner_areas(canvas, parts);
  TextPanel::build_notice(canvas, *parts.textpanel);
  GalleryPanel::build(canvas, parts);
  build_prompts(canvas, parts);
  build_saving(canvas, parts);
  wire(canvas, parts);
}

void EditorScreen::build_top_bar(Node& canvas, EditorParts& parts) {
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

void EditorScreen::build_box(Node& canvas, EditorParts& parts) {
  Node& box = canvas.create_child("Box");
  // Pivot at the centre (the capture geometry takes the pivot for the rectangle's centre),
  // shown smaller with its top edge kept, so that the logo step has room for the centre banner.
  box.rect().place({0.5f, 1}, {0, -56 - 368 * kBoxScale / 2}, {368, 368});
  box.rect().set_local_scale({kBoxScale, kBoxScale, 1});
  auto& face = Widgets::panel(box, {0.13f, 0.12f, 0.22f, 1}, {0.05f, 0.05f, 0.10f, 1}, 0);
  face.set_border(2, {1, 1, 1, 0.08f});
  box.add_component<ClipArea>();
  parts.box = &box;

  Node& logo = box.create_child("Logo");
  logo.rect().place({0.5f, 0.5f}, {0, 22}, {270, 270});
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
}

void EditorScreen::build_text_row(Node& canvas, EditorParts& parts) {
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

void EditorScreen::build_finish(Node& canvas, EditorParts& parts) {
  Node& panel = canvas.create_child("Finish");
  // Bottom-anchored by its bottom edge: at y -120 it is wholly below the screen.
  panel.rect().place({0.5f, 0}, AnimationManager::kFinishAway, {464, 104}, {0.5f, 0});
  Widgets::panel(panel, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 22);
  TextView& ready = Widgets::text(panel, "Ready", "YOUR LOGO IS READY", 16, {0, 30}, {400, 24});
  ready.set_color(EditorStyle::kMuted);
  parts.flow.save = &Widgets::button(panel, "Save", "SAVE", {-171, -14}, {108, 56});
  parts.flow.share = &quiet_button(panel, "Share", "SHARE", {-57, -14}, {108, 56});
  // Pictures beyond the screen: three times its resolution, and one without the background.
  auto& exports = panel.add_component<LogoExport>();
  quiet_button(panel, "Export", "EXPORT 3x", {57, -14}, {108, 56})
      .get_component<Button>()
      ->bind("export_large", [e = Handle<LogoExport>(&exports)] { e->export_large(); });
  quiet_button(panel, "Png", "PNG", {171, -14}, {108, 56})
      .get_component<Button>()
      ->bind("export_transparent", [e = Handle<LogoExport>(&exports)] { e->export_transparent(); });
  for (const char* name : {"Save", "Share", "Export", "Png"})
    panel.find(name)->find("Label")->get_component<TextView>()->set_font_size(17);
  parts.flow.finishpanel = &panel;
}

// Where the advert network's banners land: the bottom strip that the styling and finish
// panels stay above, and the slot of the logo step between the text row and the category
// row, where the ad overlay centres the medium rectangle. Nothing is drawn here.
void EditorScreen::build_banner_areas(Node& canvas, EditorParts& parts) {
  Node& areas = canvas.create_child("Banners");
  areas.rect().stretch();
  // An adaptive banner on a 360 dp phone is 56 dp tall.
  areas.create_child("Bottom").rect().place({0.5f, 0}, {0, 0}, {480, 75}, {0.5f, 0});
  areas.create_child("Centre").rect().place({0.5f, 0.5f}, {0, -145.5f}, {400, 333});
  parts.banners = &areas;
}

void EditorScreen::build_prompts(Node& canvas, EditorParts& parts) {
  TextView& hint = Widgets::text(*parts.box, "GestureHint", "Pinch, twist and drag the text", 15,
                                 {0, 164}, {340, 26});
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
void EditorScreen::build_saving(Node& canvas, EditorParts& parts) {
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
}

Node& EditorScreen::offer_panel(Node& canvas, const char* name, const char* title,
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
  LockedLayouts::build(canvas, parts);
  bind_colours(parts);
  parts.apply_text->bind("setmesh", [h] { h->setmesh(); });
  parts.editext->node().parent()->get_component<TextField>()->on_end_edit(
      [h](const std::string&) { h->setmesh(); });
  std::vector<Handle<Node>> gestures = {&parts.gestures_on->node(), &parts.gestures_off->node()};
  parts.gestures_on->bind("Activategesture", [h, gestures] {
    h->Activategesture();
    light(gestures, gestures[0].get());
  });
  parts.gestures_off->bind("disablegesture", [h, gestures] {
    h->disablegesture();
    light(gestures, gestures[1].get());
  });
  parts.Rateuspanel->find("Card/Action")
      ->get_component<Button>()
      ->bind("openurl", [h, link = parts.store_link] { h->openurl(link); });
  ui.store_link = parts.store_link;
  parts.flow.save->get_component<Button>()->bind("save", [h] { h->save(); });
  parts.flow.share->get_component<Button>()->bind("share", [h] { h->share(); });
  wire_flow(canvas, parts);
  wire_catalog(canvas, parts);
  HistoryPanel::build(canvas, parts, ui);
}

void EditorScreen::wire_flow(Node& canvas, EditorParts& parts) {
  Node& back_key = canvas.create_child("Backevent");
  back_key.add_component<Backevent>().btn = &BackKeyButton::build(canvas, parts);
  back_key.add_component<NotScreenResizeAndroid>();
  auto& an = canvas.create_child("Flow").add_component<AnimationManager>();
  const FlowParts& f = parts.flow;
  an.logopanel = f.logopanel;
  an.fontpanel = f.fontpanel;
  an.finishpanel = f.finishpanel;
  an.edittext = parts.textpanel;
  an.clordroparrow = f.clordroparrow;
  an.wraparrow = f.wraparrow;
  an.switchcolor = f.switchcolor;
  an.back = f.back;
  an.controlobjec = f.controlobjec;
  an.next = f.next;
  an.btnpanel = f.btnpanel;
  an.colorpanel = f.colorpanel;
  an.wrapPanel = f.wrapPanel;
  an.saveanim = f.saving->get_component<Animator>();
  Handle<AnimationManager> a = &an;
  f.next->get_component<Button>()->bind("nextanim", [a] { a->nextanim(); });
  // The finish step hides the editing controls; going back brings them again.
  f.back->get_component<Button>()->bind("backanim", [a, controls = f.controlobjec] {
    a->backanim();
    if (controls) controls->set_active(true);
    Backevent::STATUS = Backevent::STARTPANEL;
  });
  FrontPanels::LayoutDrop layout_open = bind_layout_drop(parts, a);
  back_key.get_component<Backevent>()->close_front = FrontPanels::closer(parts, a, layout_open);
  f.colour_header->get_component<Button>()->bind("openpanel", [a, layout_open] {
    layout_open(false);
    a->openpanel();
  });
  f.warp_header->get_component<Button>()->bind("openWrapPanel", [a, layout_open] {
    layout_open(false);
    a->openWrapPanel();
  });
  const ColourPanelParts& c = parts.colours;
  TextView* mode = f.colour_header->find("Mode")->get_component<TextView>();
  mode->set_text("PRESET");
  const std::pair<Node*, const char*> switches[] = {{c.one_colour.get(), "ONE COLOUR"},
                                                    {c.gradient.get(), "GRADIENT"},
                                                    {c.default_colour.get(), "PRESET"}};
  for (int i = 0; i < 3; ++i)
    switches[i].first->get_component<Button>()->bind(
        "onecolor", [a, i, mode = Handle<TextView>(mode), words = switches[i].second] {
          a->onecolor(i - 1);
          if (mode) mode->set_text(words);
        });
  f.switchcolor->rect().set_anchored_position({97, 0});  // the preset's own gradient at start
}

// The presets' drop-down is the design's own: it opens and closes the way the flow's colour
// and warp drop-downs do, and each closes the others. The result opens (true) or closes
// (false) it and says whether that changed it.
FrontPanels::LayoutDrop EditorScreen::bind_layout_drop(const EditorParts& parts,
                                                       Handle<AnimationManager> a) {
  const FlowParts& f = parts.flow;
  auto open = std::make_shared<bool>(false);
  Engine* engine = parts.engine;
  auto set = [open, engine, drop = f.layout_drop,
              arrow = Handle<Node>(f.layout_header->find("Arrow"))](bool to) {
    if (*open == to) return false;
    *open = to;
    if (arrow)
      engine->tweens().rotate(*arrow, {0, 0, to ? AnimationManager::kArrowOpen : 0},
                              AnimationManager::kDropSeconds);
    if (drop) engine->tweens().scale_y(*drop, to ? 1.0f : 0.0f, AnimationManager::kDropSeconds);
    return true;
  };
  f.layout_header->get_component<Button>()->bind("openlayout", [a = std::move(a), set, open] {
    if (a && a->colorstate) a->openpanel();
    if (a && a->wrapstate) a->openWrapPanel();
    set(!*open);
  });
  return set;
}

// The catalog's designer fields; its behaviour fills the rows.
void EditorScreen::wire_catalog(Node& canvas, EditorParts& parts) {
  auto& catalog = canvas.create_child("Catalog").add_component<AssetManager>();
  catalog.categorybutton = parts.catalog.categorybutton->get_component<Button>();
  catalog.assetbutton = parts.catalog.assetbutton->get_component<Button>();
  catalog.categorytransform = parts.catalog.categorytransform;
  catalog.assettransform = parts.catalog.assettransform;
  catalog.loadingText = parts.catalog.loadingText;
  catalog.REWARDWATCHBTN = parts.rewardpanel->find("Card/Action")->get_component<Button>();
  auto* loader = parts.engine->service<ImageFileLoader>();
  for (int i = 1; loader && i <= 8; ++i) {
    TexturePtr t = loader->load(parts.assets_dir + "/builtin/emblem" + std::to_string(i) + ".png");
    if (t) catalog.randoms.push_back(Sprite::whole(t));
  }
  if (TexturePtr icon = loader ? loader->load(parts.assets_dir + "/builtin/icon.png") : nullptr)
    catalog.Randomicon = Sprite::whole(icon);
  auto& banners = parts.banners->add_component<BannerSwitch>();
  banners.catalog = &catalog;
  banners.logo_strip = parts.flow.logopanel;
  banners.prompts = {parts.Rateuspanel, parts.rewardpanel};
}

void EditorScreen::bind_presets(Uimanager& ui, EditorParts& parts) {
  const auto& designs = PresetDesigns::all();
  Handle<TextView> mode = parts.flow.layout_header->find("Mode")->get_component<TextView>();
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
        "setoptions", [ui = Handle<Uimanager>(&ui), op = Handle<options>(&op), all = parts.presets,
                       me = parts.presets[i], mode] {
          if (ui && op) ui->setoptions(*op);
          for (const auto& p : all)
            if (p) p->find("Applied")->set_active(p == me);
          if (mode && me) mode->set_text(me->name());
        });
  }
  bind_pages(parts);
}

void EditorScreen::bind_pages(EditorParts& parts) {
  Node& panel = *parts.scrolrect->node().parent();
  std::vector<Handle<Node>> buttons;
  for (std::size_t page = 0; page < parts.packs.size(); ++page)
    buttons.push_back(panel.find("Page" + std::to_string(page + 1)));
  for (int page = 0; page < static_cast<int>(buttons.size()); ++page)
    buttons[static_cast<std::size_t>(page)]->get_component<Button>()->bind(
        "changepack", [buttons, page] {
          if (Uimanager::instance) Uimanager::instance->changepack(page);
          light(buttons, buttons[static_cast<std::size_t>(page)].get());
        });
  light(buttons, buttons[0].get());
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
  ColourPicker::bind(c);
}

}  // namespace brenvale
