// The editor screen's controllers on their nodes, their designer fields, and the buttons,
// fields and switches that call their operations.
#include "app/design/editor/EditorWiring.hpp"

#include <cmath>
#include <utility>

#include "app/design/editor/BackKeyButton.hpp"
#include "app/design/editor/BannerSwitch.hpp"
#include "app/design/editor/ColourPanel.hpp"
#include "app/design/editor/ColourPicker.hpp"
#include "app/design/editor/EditorLayout.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EmblemPanel.hpp"
#include "app/design/editor/FontSamples.hpp"
#include "app/design/editor/FrontPanels.hpp"
#include "app/design/editor/HistoryPanel.hpp"
#include "app/design/editor/LayoutPreviews.hpp"
#include "app/design/editor/LockedLayouts.hpp"
#include "app/design/editor/PresetDesigns.hpp"
#include "app/design/editor/SizesPanel.hpp"
#include "catalog/AssetManager.hpp"
#include "export/LogoExport.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"
#include "screens/NotScreenResizeAndroid.hpp"
#include "workspace/Tagline.hpp"
#include "workspace/TaglineLayout.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/options.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

namespace {

// Lights the chosen one of a group of buttons and dims the others.
void light(const std::vector<Handle<Node>>& group, const Node* chosen) {
  // The match is by address, so exactly the node passed as chosen takes the accent colours; a null
  // chosen matches nothing and dims the whole group. Each live node must carry an ImageView,
  // because the face is used without a check.
  for (const auto& b : group) {
    if (!b) continue;
    auto* face = b->get_component<ImageView>();
    bool on = b.get() == chosen;
    face->set_color(on ? EditorStyle::kAccent : EditorStyle::kTabIdle);
    face->set_gradient_bottom(on ? EditorStyle::kAccentDeep : EditorStyle::kTabIdle);
  }
}

}  // namespace

// The order matters. The workspace comes early because bind_presets appends to its ops,
// wire_previews copies its keep_clear and bind_workspace binds buttons to it. The parts are a
// local of EditorScreen::build and are gone once wiring ends, so a callback must hold its own
// copies of handles and strings and never a reference to parts.
void EditorWiring::wire(Node& canvas, EditorParts& parts) {
  wire_exports(parts);
  bind_closers(parts);
  Uimanager& ui = wire_workspace(canvas, parts);
  bind_presets(ui, parts);
  wire_previews(ui, parts);
  LockedLayouts::build(canvas, parts);
  bind_colours(parts);
  bind_workspace(ui, parts);
  wire_flow(canvas, parts);
  wire_catalog(canvas, parts);
  HistoryPanel::build(canvas, parts, ui);
  EmblemPanel::build(canvas, parts, ui);
}

// Pictures beyond the screen: three times its resolution, and one without the background.
void EditorWiring::wire_exports(EditorParts& parts) {
  // The child names looked up here and in the functions below are a contract with the layout:
  // find's result is used directly, so renaming a node there means renaming it here.
  Node& panel = *parts.flow.finishpanel;
  auto& exports = panel.add_component<LogoExport>();
  panel.find("Export")->get_component<Button>()->bind(
      "export_large", [e = Handle<LogoExport>(&exports)] { e->export_large(); });
  panel.find("Png")->get_component<Button>()->bind(
      "export_transparent", [e = Handle<LogoExport>(&exports)] { e->export_transparent(); });
  // The sizes card is given the same LogoExport as the two buttons, so there is one exporter on
  // the finish panel for all of them. It is passed the panel's parent, not the panel itself.
  SizesPanel::bind(*panel.parent(), exports);
}

// Each offer card's second button closes it.
void EditorWiring::bind_closers(EditorParts& parts) {
  // The braced list holds temporary copies of the two handles that die with the loop, so the
  // callback captures its own copy of the handle, not the loop's reference.
  for (const Handle<Node>& panel : {parts.Rateuspanel, parts.rewardpanel})
    panel->find("Card/Close")->get_component<Button>()->bind("close", [p = panel] {
      // The handle is tested at the time of the tap, since the callback may outlive the card.
      if (p) p->set_active(false);
    });
}

// The workspace's designer fields.
Uimanager& EditorWiring::wire_workspace(Node& canvas, EditorParts& parts) {
  Node& holder = canvas.create_child("Workspace");
  holder.rect().stretch();
  auto& ui = holder.add_component<Uimanager>();
  // Plain handle copies: the workspace and the layout's parts refer to the same nodes, and nothing
  // is duplicated.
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
  // In the capture area's units the emblem's middle spans -67.5 to 67.5 across and -45.5 to 89.5
  // up, and the hint line spans -170 to 170 across and 151 to 177 up. wire_previews copies this
  // list, so it must be set before that runs.
  ui.keep_clear = {EditorLayout::kEmblemMiddle, EditorLayout::kHintLine};
  return ui;
}

// The text row, the gesture switch, the rate prompt and the finish step call the workspace.
void EditorWiring::bind_workspace(Uimanager& ui, EditorParts& parts) {
  Handle<Uimanager> h = &ui;
  parts.apply_text->bind("setmesh", [h] { h->setmesh(); });
  // The TextField sits on the parent of the text's node. Ending an edit does the same as the apply
  // button; the string handed over is ignored because setmesh takes no argument.
  parts.editext->node().parent()->get_component<TextField>()->on_end_edit(
      [h](const std::string&) { h->setmesh(); });
  // Position 0 is the on button and position 1 the off button; the two callbacks below light by
  // these positions, so the order must not change.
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
  // The workspace keeps its own copy of the link, besides the one that the prompt's button
  // captured above.
  ui.store_link = parts.store_link;
  parts.flow.save->get_component<Button>()->bind("save", [h] { h->save(); });
  parts.flow.share->get_component<Button>()->bind("share", [h] { h->share(); });
}

void EditorWiring::wire_flow(Node& canvas, EditorParts& parts) {
  Node& back_key = canvas.create_child("Backevent");
  back_key.add_component<Backevent>().btn = &BackKeyButton::build(canvas, parts);
  back_key.add_component<NotScreenResizeAndroid>();
  auto& an = canvas.create_child("Flow").add_component<AnimationManager>();
  // This reference serves only while wiring; the callbacks below copy the single handles they need
  // out of it.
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
  an.not_saved_notice = f.not_saved;
  an.not_saved_why = f.not_saved->find("Why")->get_component<TextView>();
  an.saveanim = f.saving->get_component<Animator>();
  Handle<AnimationManager> a = &an;
  f.next->get_component<Button>()->bind("nextanim", [a] { a->nextanim(); });
  // The finish step hides the editing controls; going back brings them again.
  f.back->get_component<Button>()->bind("backanim", [a, controls = f.controlobjec] {
    // The status is written last, so STARTPANEL stands whatever backanim did to it. It is a static
    // of Backevent, not a field of one node's component.
    a->backanim();
    if (controls) controls->set_active(true);
    Backevent::STATUS = Backevent::STARTPANEL;
  });
  // Each result is an opener with its own open flag. It is copied into several callbacks below,
  // and all the copies act on the same flag.
  FrontPanels::LayoutDrop layout_open = own_drop(parts, f.layout_header, f.layout_drop);
  FrontPanels::LayoutDrop effects_open = own_drop(parts, f.effects_header, f.effects_drop);
  // The design's own drop-downs: at most one is open, as for the flow's.
  FrontPanels::LayoutDrop own_closed = [layout_open, effects_open](bool) {
    // Both closers run before their results are combined. Written as one expression with ||, a
    // layout drop-down that did close would stop the effects one from being asked. The result is
    // true when at least one of them was open; the argument is ignored.
    const bool layout = layout_open(false);
    const bool effects = effects_open(false);
    return layout || effects;
  };
  // The back key is given own_closed as well as the flow's controller, because AnimationManager
  // has no field for the design's two drop-downs.
  back_key.get_component<Backevent>()->close_front = FrontPanels::closer(parts, a, own_closed);
  // Only the design's own drop-downs are closed here; the colour and warp pair is left to the
  // AnimationManager, which holds both of their states.
  f.colour_header->get_component<Button>()->bind("openpanel", [a, own_closed] {
    own_closed(false);
    a->openpanel();
  });
  f.warp_header->get_component<Button>()->bind("openWrapPanel", [a, own_closed] {
    own_closed(false);
    a->openWrapPanel();
  });
  // The last two arguments swap between these calls: each header opens its own drop-down and
  // closes the other's.
  bind_own_drop(f.layout_header, "openlayout", a, layout_open, effects_open);
  bind_own_drop(f.effects_header, "openeffects", a, effects_open, layout_open);
  const ColourPanelParts& c = parts.colours;
  TextView* mode = f.colour_header->find("Mode")->get_component<TextView>();
  mode->set_text("PRESET");
  // The words are string literals, so the callbacks may keep the bare pointers after this array is
  // gone. bind_colours binds the same three buttons to the swatches' modes under other operation
  // names.
  const std::pair<Node*, const char*> switches[] = {{c.one_colour.get(), "ONE COLOUR"},
                                                    {c.gradient.get(), "GRADIENT"},
                                                    {c.default_colour.get(), "PRESET"}};
  for (int i = 0; i < 3; ++i)
    switches[i].first->get_component<Button>()->bind(
        "onecolor", [a, i, mode = Handle<TextView>(mode), words = switches[i].second] {
          // The position in the list becomes the mode number: ONE COLOUR passes -1, GRADIENT 0 and
          // PRESET 1. Reordering the list would change what each button does.
          a->onecolor(i - 1);
          if (mode) mode->set_text(words);
        });
  f.switchcolor->rect().set_anchored_position({97, 0});  // the preset's own gradient at start
}

// The presets' and the effects' drop-downs are the design's own: each opens and closes the
// way the flow's colour and warp drop-downs do. The result opens (true) or closes (false) it
// and says whether that changed it.
FrontPanels::LayoutDrop EditorWiring::own_drop(const EditorParts& parts, const Handle<Node>& header,
                                               const Handle<Node>& drop) {
  // The flag is held by a shared pointer because the returned function is copied into the header's
  // callback, the other header's callback and the back key's. A flag stored by value would differ
  // between copies. It starts false, so the layout must build the drop-down closed.
  auto open = std::make_shared<bool>(false);
  Engine* engine = parts.engine;
  return [open, engine, drop, arrow = Handle<Node>(header->find("Arrow"))](bool to) {
    // Asking for the state it already has starts no tween and returns false; bind_own_drop uses
    // that answer to tell a second tap from a first.
    if (*open == to) return false;
    *open = to;
    if (arrow)
      engine->tweens().rotate(*arrow, {0, 0, to ? AnimationManager::kArrowOpen : 0},
                              AnimationManager::kDropSeconds);
    // Opening and closing only scales the height between 0 and 1; the node is not switched active
    // or inactive here.
    if (drop) engine->tweens().scale_y(*drop, to ? 1.0f : 0.0f, AnimationManager::kDropSeconds);
    return true;
  };
}

// The header closes every other drop-down, then opens its own, or closes it when it was open.
void EditorWiring::bind_own_drop(const Handle<Node>& header, const char* operation,
                                 Handle<AnimationManager> a, FrontPanels::LayoutDrop own,
                                 FrontPanels::LayoutDrop other) {
  header->get_component<Button>()->bind(
      operation, [a = std::move(a), own = std::move(own), other = std::move(other)] {
        // openpanel and openWrapPanel are called here to close, so each is called only while its
        // state says open; an unconditional call would open a panel that was shut.
        if (a && a->colorstate) a->openpanel();
        if (a && a->wrapstate) a->openWrapPanel();
        other(false);
        // On a first tap own(true) opens and returns true, so nothing more happens. On a second
        // tap it returns false because the flag is already set, and own(false) closes it.
        if (!own(true)) own(false);
      });
}

// The catalog's designer fields; its behaviour fills the rows.
void EditorWiring::wire_catalog(Node& canvas, EditorParts& parts) {
  // The catalog's picture_side, set below, works out as 4096 * 270 / 368 = 3005.2, rounded up to
  // 3006 pixels so that the emblem is not short of pixels at the largest export.
  auto& catalog = canvas.create_child("Catalog").add_component<AssetManager>();
  catalog.categorybutton = parts.catalog.categorybutton->get_component<Button>();
  catalog.assetbutton = parts.catalog.assetbutton->get_component<Button>();
  catalog.categorytransform = parts.catalog.categorytransform;
  catalog.assettransform = parts.catalog.assettransform;
  catalog.loadingText = parts.catalog.loadingText;
  // The reward card's action button is handed over, not bound here; only the card's Close button
  // was bound, in bind_closers.
  catalog.REWARDWATCHBTN = parts.rewardpanel->find("Card/Action")->get_component<Button>();
  // An emblem is drawn largest when the capture area is exported at its largest.
  catalog.picture_side = static_cast<int>(
      std::ceil(EditorLayout::kLargestExport * EditorLayout::kLogoSide / EditorLayout::kBoxSide));
  // The loader may be missing. Then no file names are added and the random icon stays as it was;
  // the rest of the catalog is wired all the same.
  auto* loader = parts.engine->service<ImageFileLoader>();
  // Adds the paths emblem1.png to emblem8.png; nothing is loaded from them at this point.
  for (int i = 1; loader && i <= 8; ++i)
    catalog.random_files.push_back(parts.assets_dir + "/builtin/emblem" + std::to_string(i) +
                                   ".png");
  if (TexturePtr icon = loader ? loader->load(parts.assets_dir + "/builtin/icon.png") : nullptr)
    catalog.Randomicon = Sprite::whole(icon);
  // The switch points at the catalog made above, so it has to be added after it.
  auto& banners = parts.banners->add_component<BannerSwitch>();
  banners.catalog = &catalog;
  banners.logo_strip = parts.flow.logopanel;
  banners.prompts = {parts.Rateuspanel, parts.rewardpanel};
}

// Node i takes design i, so parts.presets and PresetDesigns::all() must keep the same order, with
// at least as many designs as nodes.
void EditorWiring::bind_presets(Uimanager& ui, EditorParts& parts) {
  const auto& designs = PresetDesigns::all();
  Handle<TextView> mode = parts.flow.layout_header->find("Mode")->get_component<TextView>();
  for (std::size_t i = 0; i < parts.presets.size(); ++i) {
    const PresetDesign& d = designs[i];
    auto& op = parts.presets[i]->add_component<options>();
    op.position = d.position;
    op.rotation = d.rotation;
    op.scale = d.scale;
    op.textmeshcolor = d.outline;
    // Each preset gets a gradient object of its own, so writing to one preset's colours cannot
    // alter another's.
    op.color = std::make_shared<ColorGradient>(ColorGradient::vertical(d.top, d.bottom));
    op.angelScaleFactor = d.amount;
    op.wraptype = d.wrap;
    // The workspace's list follows the order of the preset nodes.
    ui.ops.push_back(&op);
    auto& tag = parts.presets[i]->add_component<TaglineLayout>();
    tag.position = d.tagline;
    tag.size = d.tagline_size;
    tag.bend = d.tagline_bend;
    parts.presets[i]->get_component<Button>()->bind(
        "setoptions",
        [ui = Handle<Uimanager>(&ui), op = Handle<options>(&op), all = parts.presets,
         me = parts.presets[i], mode, tag = Handle<TaglineLayout>(&tag), tagline = parts.tagline] {
          // The tag line first, so that the preset's fit measures it where it now stands.
          if (tagline && tag) tagline->place(*tag);
          // Everything the tap needs is captured as handles and tested first, so a part that is
          // gone skips its own step and the others still run.
          if (ui && op) ui->setoptions(*op);
          // The whole group is visited, so the mark moves: it is shown on the tapped preset and
          // taken off the one applied before. Each preset node needs a child called Applied.
          for (const auto& p : all)
            if (p) p->find("Applied")->set_active(p == me);
          // The header shows the node's name, so the name given in the layout is text the user
          // reads.
          if (mode && me) mode->set_text(me->name());
        });
  }
  bind_pages(parts);
}

// The layout tiles draw the logo in their layout; the font tiles write the name in their font.
void EditorWiring::wire_previews(Uimanager& ui, EditorParts& parts) {
  auto& previews = parts.flow.layout_drop->add_component<LayoutPreviews>();
  previews.box = parts.box;
  previews.emblem = parts.mainLogo;
  previews.text = parts.maintext;
  previews.tagline = parts.tagline;
  previews.tiles = parts.presets;
  // This is a copy; a later change to the workspace's list does not reach the previews.
  previews.keep_clear = ui.keep_clear;
  // The samples go on the node that directly holds the font tiles: the scroll content where there
  // is one, otherwise the row itself.
  Node* tiles = parts.font_row->find("Scroll/Content");
  (tiles ? *tiles : *parts.font_row).add_component<FontSamples>().text = parts.maintext;
}

void EditorWiring::bind_pages(EditorParts& parts) {
  Node& panel = *parts.scrolrect->node().parent();
  std::vector<Handle<Node>> buttons;
  // Button names count from 1 while packs count from 0: pack 0 has the button Page1, pack 1 has
  // Page2.
  for (std::size_t page = 0; page < parts.packs.size(); ++page)
    buttons.push_back(panel.find("Page" + std::to_string(page + 1)));
  // A separate loop, because each callback copies the whole list of buttons; bound while the list
  // was still growing, the early ones would not dim the later ones.
  for (int page = 0; page < static_cast<int>(buttons.size()); ++page)
    buttons[static_cast<std::size_t>(page)]->get_component<Button>()->bind(
        "changepack", [buttons, page] {
          if (Uimanager::instance) Uimanager::instance->changepack(page);
          light(buttons, buttons[static_cast<std::size_t>(page)].get());
        });
  // Page1 is lit from the start, which needs at least one pack.
  light(buttons, buttons[0].get());
}

void EditorWiring::bind_colours(EditorParts& parts) {
  // Every swatch writes into one preset, so two taps in gradient mode fill its two halves.
  auto shared = std::make_shared<ColorGradient>(ColorGradient::solid({1, 1, 1, 1}));
  ColourPanelParts& c = parts.colours;
  // The mode buttons need just one controller to call, and the first swatch's serves. With no
  // swatches the handle would be empty, so the panel must have at least one.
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
  // Comes last, when every swatch already has its switchcolor and its binding.
  ColourPicker::bind(c);
}

}  // namespace brenvale
