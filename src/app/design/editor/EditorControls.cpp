// Working the editor's controls by their bindings.
#include "app/design/editor/EditorControls.hpp"

#include <cassert>

#include "app/design/editor/DisplayFonts.hpp"
#include "app/design/editor/FontRow.hpp"
#include "app/design/editor/PresetDesigns.hpp"
#include "catalog/AssetManager.hpp"
#include "platform/core/PlainText.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/SliderController.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/EffectsEditor.hpp"
#include "workspace/HexColour.hpp"
#include "workspace/Tagline.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/fontselector.hpp"

namespace brenvale {

namespace {

// Paths of node names from the root down. find goes by them, so a node renamed in the layout code
// has to be renamed here too.
constexpr const char* kFonts = "Editor/Styling/Fonts";
constexpr const char* kPresets = "Editor/Styling/LayoutDrop/Presets";
constexpr const char* kColours = "Editor/Styling/ColourDrop/Colours";
constexpr const char* kWarp = "Editor/Styling/WarpDrop/Warp";
constexpr const char* kEffects = "Editor/Styling/EffectsDrop/Effects";
constexpr const char* kTagline = "Editor/Styling/LayoutDrop/Tagline";
// The emblem buttons' listeners: the picture into the logo, then the panel down.
constexpr std::size_t kEmblemActions = 2;

std::string listed(const std::vector<std::string>& names) {
  return names.empty() ? "none" : PlainText::listed(names);
}

// std::to_string writes six decimals: 0.5 gives "0.500000", cut to "0.5", and 10 gives
// "10.000000", cut to "10." and then "10". The point stops the cutting, so the zero of 10 stays.
std::string shown(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

EditorControls::EditorControls(Engine& engine) : engine_(engine) {}

Node& EditorControls::find(const std::string& path) const {
  // path must name a node of the built screen. The assert is the one check, and it is gone where
  // NDEBUG is defined.
  Node* n = engine_.find(path);
  assert(n && "the editor screen lacks a control");
  return *n;
}

// node must carry a Button, as the component is used without a test.
void EditorControls::tap(Node& node) const {
  node.get_component<Button>()->click();
}

Result<void> EditorControls::set_text(const std::string& text) {
  Node& entry = find("Editor/TextPanel/Entry");
  auto* field = entry.get_component<TextField>();
  // A limit of 0 turns this check off. Both refusals come before the field is touched, so a
  // refused text changes neither the field nor the logo.
  if (field->character_limit > 0 && Utf8::count(text) > field->character_limit)
    return Failure{"the text has " + std::to_string(Utf8::count(text)) +
                   " characters; the logo takes " + std::to_string(field->character_limit) +
                   " at most"};
  // An empty text and one of nothing but spaces and tabs both give npos here.
  if (text.find_first_not_of(" \t") == std::string::npos) return Failure{"the text is empty"};
  field->set_text(text);
  tap(find("Editor/TextPanel/Apply"));
  return {};
}

Result<void> EditorControls::choose_font(const FontAssetPtr& font) {
  // A null swatch is read as a full row, and then nothing is tapped.
  Node* swatch = FontRow::add(find(kFonts), font);
  if (!swatch)
    return Failure{"the font row is full (" + std::to_string(FontRow::kMostFonts) + " fonts); " +
                   font->path() + " cannot join it"};
  tap(*swatch);
  return {};
}

std::vector<std::string> EditorControls::font_names() const {
  std::vector<std::string> names;
  for (Node* swatch : FontRow::swatches(find(kFonts)))
    if (auto* f = swatch->get_component<fontselector>(); f && f->font)
      names.push_back(DisplayFonts::name_of(*f->font));
  return names;
}

Result<void> EditorControls::choose_font_named(const std::string& name) {
  const std::string wanted = PlainText::lower(name);
  // Both sides are in lower case by now. The added space makes whole words count: "bebas" finds
  // "bebas neue", "beb" does not.
  auto named = [&](const std::string& have) {
    return have == wanted || have.starts_with(wanted + " ");
  };
  Node* chosen = nullptr;
  for (Node* swatch : FontRow::swatches(find(kFonts))) {
    auto* f = swatch->get_component<fontselector>();
    // The loop runs on after a match, but chosen keeps the first one, so of two fonts that fit the
    // name the earlier swatch is taken.
    if (chosen || !f || !f->font) continue;
    if (named(PlainText::lower(DisplayFonts::name_of(*f->font))) ||
        named(PlainText::lower(f->font->name())))
      chosen = swatch;
  }
  if (!chosen)
    return Failure{"no font named \"" + name + "\"; the fonts are " + listed(font_names())};
  tap(*chosen);
  return {};
}

std::vector<std::string> EditorControls::preset_names() {
  std::vector<std::string> names;
  for (const PresetDesign& d : PresetDesigns::all()) names.emplace_back(d.name);
  return names;
}

Result<void> EditorControls::apply_preset(const std::string& name) {
  const auto& all = PresetDesigns::all();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (!PlainText::same_ignoring_case(all[i].name, name)) continue;
    // Pages count from 1 while i counts from 0: if a page held 6 layouts, index 5 would be on page
    // 1 and index 6 on page 2.
    const std::string page = std::to_string(i / PresetDesigns::kPerPage + 1);
    tap(find(std::string(kPresets) + "/Page" + page));
    // The path takes the table's spelling and not name's, because name may differ from it in case.
    tap(find(std::string(kPresets) + "/Scroll/Pack" + page + "/" + all[i].name));
    return {};
  }
  return Failure{"no layout named \"" + name + "\"; the layouts are " + listed(preset_names())};
}

void EditorControls::tap_colour(Color c) {
  Node& swatch = find(std::string(kColours) + "/Swatch1");
  // The colour goes on before the tap, and nothing here puts the old one back: after gradient the
  // swatch was last given bottom.
  swatch.get_component<ImageView>()->set_color(c);
  tap(swatch);
}

void EditorControls::one_colour(Color c) {
  tap(find(std::string(kColours) + "/Switch/OneColour"));
  tap_colour(c);
}

void EditorControls::gradient(Color top, Color bottom) {
  // One colour first: it sets the next tap of a gradient to its top.
  tap(find(std::string(kColours) + "/Switch/OneColour"));
  tap(find(std::string(kColours) + "/Switch/Gradient"));
  // The first tap after the switch goes to the top and the second to the bottom, so these two
  // cannot change places.
  tap_colour(top);
  tap_colour(bottom);
}

void EditorControls::set_warp_mode(bool arc) {
  auto* controls = engine_.find_component<SliderController>(true);
  // state true means deform. The switch flips the mode, so it is tapped when deform and arc are
  // both true (deform in force, arc wanted) or both false (wrap in force, squeeze wanted). Without
  // a SliderController the mode counts as wrap.
  const bool deform = controls && controls->state;
  if (deform == arc) tap(find(std::string(kWarp) + "/Mode"));
}

void EditorControls::set_warp_shape(WarpShape shape) {
  const char* name = shape == WarpShape::Circle ? "Circle" : "Wave";
  auto* warp = engine_.find_component<WarpTextExample>(true);
  // These two shapes may need two taps: from a circle with wraptype set, WrapLabel comes first,
  // and set_warp_mode then taps Mode if the mode still differs.
  if (shape == WarpShape::Arc || shape == WarpShape::Squeeze) {
    // Out of a circle or a wave first: the switch knows only the arc and the squeeze.
    if (warp && warp->shape() != WarpShape::Arc && warp->wraptype)
      tap(find(std::string(kWarp) + "/WrapLabel"));
    set_warp_mode(shape == WarpShape::Arc);
    return;
  }
  // Without a WarpTextExample the shape in force is unknown, and the name is tapped anyway.
  if (!warp || warp->shape() != shape) tap(find(std::string(kWarp) + "/" + name));
}

Result<void> EditorControls::slide(const char* row, float value) {
  // row serves twice: "Bend" as it stands is part of the slider's path, and in lower case it names
  // the slider in a refusal.
  return set_slider(find(std::string(kWarp) + "/" + row + "/Slider"), PlainText::lower(row), value);
}

Result<void> EditorControls::set_slider(Node& node, const std::string& what, float value) {
  auto* slider = node.get_component<Slider>();
  // This comes before the range test, so a slider that is out of use is refused for its mode even
  // when the value would fit.
  if (!slider->interactable())
    return Failure{"the " + what +
                   " slider works in arc mode only (the arc, the circle and the wave)"};
  // The range is tested in the negative so that NaN, which fails both comparisons, is refused as
  // well. The two ends themselves are accepted.
  if (!(value >= slider->min_value() && value <= slider->max_value()))
    return Failure{"the " + what + " goes from " + shown(slider->min_value()) + " to " +
                   shown(slider->max_value()) + ", not " + shown(value)};
  slider->set_value(value);
  return {};
}

void EditorControls::show_custom_colours() {
  // The button is tapped just while the card is hidden, so a second call leaves the card up.
  if (!find(std::string(kColours) + "/Custom").active_self())
    tap(find(std::string(kColours) + "/CustomButton"));
}

Result<void> EditorControls::outline(Color c) {
  const std::string card = std::string(kColours) + "/Custom/";
  tap(find(card + "Outline"));
  find(card + "Hex").get_component<TextField>()->set_text(HexColour::format(c));
  tap(find(card + "Set"));
  // The answer is read straight after the tap, with no frame between. An empty message counts as
  // taken; other text becomes the refusal word for word.
  const std::string refused = find(card + "Message").get_component<TextView>()->text();
  if (!refused.empty()) return Failure{refused};
  return {};
}

Result<void> EditorControls::outline_width(float width) {
  return set_slider(find(std::string(kColours) + "/Custom/Width"), "outline's width", width);
}

Result<void> EditorControls::set_effects(const TextEffects& wanted) {
  auto* editor = find(kEffects).get_component<EffectsEditor>();
  TextEffects e = wanted;
  for (int k = 0; k < EffectsEditor::kKinds; ++k) {
    const auto kind = static_cast<EffectsEditor::Kind>(k);
    // An effect that wanted leaves off is passed over, not switched off: if the text has it on, it
    // stays on.
    if (!EffectsEditor::on(e, kind)) continue;
    // k is both the Kind and the index of its page, so pages must stay in the order of the kinds.
    const EffectsEditor::Page& page = editor->pages[static_cast<std::size_t>(k)];
    tap(*page.tab);
    // Whether the switch needs a tap is decided by the text's own effects, not by wanted: an
    // effect already on there keeps its switch as it is.
    TextEffects now = editor->text->effects();
    if (!EffectsEditor::on(now, kind)) tap(*page.toggle);
    editor->hexfield->set_text(HexColour::format(EffectsEditor::colour(e, kind)));
    tap(find(std::string(kEffects) + "/Set"));
    if (std::string refused = editor->message->text(); !refused.empty()) return Failure{refused};
    const auto names = EffectsEditor::numbers(kind);
    const auto values = EffectsEditor::fields(e, kind);
    // A null name ends the list early when a kind has fewer numbers than the array holds. names,
    // values and the page's sliders share the index i, so their orders must agree.
    for (std::size_t i = 0; i < names.size() && names[i]; ++i)
      if (Result<void> set =
              set_slider(page.sliders[i]->node(), std::string("effect's ") + names[i], *values[i]);
          !set)
        return set;
  }
  return {};
}

void EditorControls::set_emblem(TexturePtr picture) {
  // Without a Uimanager the picture is dropped and the caller is not told.
  if (Uimanager::instance) Uimanager::instance->setsprite(std::move(picture));
}

void EditorControls::place_emblem(const EmblemPlacement& p) {
  // The tap comes before place_emblem, so the values of p are the last ones put on the emblem.
  tap(find(p.in_front ? "Editor/Emblem/Front" : "Editor/Emblem/Behind"));
  if (Uimanager::instance) Uimanager::instance->place_emblem(p);
}

Node* EditorControls::category_button(const std::string& name) const {
  auto* catalog = engine_.find_component<AssetManager>(true);
  // Null stands for no catalog, no category list or no child of that name. category_ready tests
  // for it, and open_category asks that first.
  if (!catalog || !catalog->categorytransform) return nullptr;
  return catalog->categorytransform->find(name);
}

bool EditorControls::category_ready(const std::string& name) const {
  Node* b = category_button(name);
  // A button can be there before its listener is. Counting listeners keeps a tap from landing on a
  // button that would do nothing.
  return b && b->get_component<Button>()->listener_count() > 0;
}

std::vector<std::string> EditorControls::category_names() const {
  std::vector<std::string> names;
  auto* catalog = engine_.find_component<AssetManager>(true);
  if (!catalog || !catalog->categorytransform) return names;
  // Categories without a listener are left out, so a refusal in open_category lists just the names
  // it would take.
  catalog->categorytransform->for_each_child([&](Node& c) {
    if (category_ready(c.name())) names.push_back(c.name());
  });
  return names;
}

Result<void> EditorControls::open_category(const std::string& name) {
  if (!category_ready(name))
    return Failure{"no emblem category \"" + name + "\"; the categories are " +
                   listed(category_names())};
  Uimanager* ui = Uimanager::instance.get();
  tap(*category_button(name));
  // A locked category offers its advert instead of its emblems.
  if (ui && ui->rewardpanel && ui->rewardpanel->active_self()) {
    // A locked category is known by this panel being up right after the tap. It is taken down so
    // that it does not stay over the editor.
    ui->rewardpanel->set_active(false);
    return Failure{"the emblem category \"" + name +
                   "\" is locked; unlock it in the app (its WATCH advert) first"};
  }
  return {};
}

Node* EditorControls::emblem_button(int number) const {
  auto* catalog = engine_.find_component<AssetManager>(true);
  if (!catalog || !catalog->assettransform) return nullptr;
  // Number 3 looks for the child "Asset3"; a number without such a child gives null.
  return catalog->assettransform->find("Asset" + std::to_string(number));
}

int EditorControls::emblem_count() const {
  auto* catalog = engine_.find_component<AssetManager>(true);
  // Children count with or without their pictures, so emblem_ready can still be false for a number
  // within this count.
  return catalog && catalog->assettransform
             ? static_cast<int>(catalog->assettransform->child_count())
             : 0;
}

bool EditorControls::emblem_ready(int number) const {
  Node* b = emblem_button(number);
  // With one of its two listeners a button is not ready: a tap would then do half of the choice.
  return b && b->get_component<Button>()->listener_count() >= kEmblemActions;
}

Result<void> EditorControls::choose_emblem(int number) {
  if (!emblem_ready(number))
    return Failure{"the category has no emblem " + std::to_string(number) + " (it lists " +
                   std::to_string(emblem_count()) + ")"};
  tap(*emblem_button(number));
  return {};
}

bool EditorControls::moving() const {
  // This asks the whole engine, so a tween running anywhere in it keeps the answer true.
  return engine_.tweens().active() > 0;
}

// The tag line.

Result<void> EditorControls::set_tagline(const std::string& text) {
  auto* field = find(std::string(kTagline) + "/Entry").get_component<TextField>();
  if (field->character_limit > 0 && Utf8::count(text) > field->character_limit)
    return Failure{"the tag line has " + std::to_string(Utf8::count(text)) +
                   " characters; it takes " + std::to_string(field->character_limit) + " at most"};
  // An empty text gets this far, unlike in set_text, and is set like another.
  field->set_text(text);
  tap(find(std::string(kTagline) + "/Set"));
  return {};
}

Result<void> EditorControls::choose_tagline_font_named(const std::string& name) {
  Node& button = find(std::string(kTagline) + "/Font");
  // The label tells which font the button has reached, so the button's first child must carry the
  // TextView.
  auto* shown_name = button.child(0)->get_component<TextView>();
  const std::string wanted = PlainText::lower(name);
  std::vector<std::string> seen;
  // One round of the button's fonts, the logo's own among them.
  for (std::size_t i = 0; i <= FontRow::kMostFonts + 1; ++i) {
    const std::string have = PlainText::lower(shown_name->text());
    // The name is tested before the tap, so a font already shown is accepted without one.
    if (have == wanted || have.starts_with(wanted + " ")) return {};
    // The first name coming back ends the round: with the fonts A, B and C the fourth look sees A
    // again and stops, and seen holds the three for the refusal. The loop's bound ends a round
    // that never closes.
    if (!seen.empty() && shown_name->text() == seen.front()) break;
    seen.push_back(shown_name->text());
    tap(button);
    engine_.frame();  // the button shows the font it gave
  }
  return Failure{"no font named \"" + name + "\" for the tag line; its fonts are " + listed(seen)};
}

void EditorControls::choose_tagline_font(const FontAssetPtr& font) {
  if (Tagline* t = tagline()) t->set_font(font->path());
  // The fit comes after set_font, so that it works on the tag line with its new font.
  if (Uimanager::instance) Uimanager::instance->fit_text();
}

void EditorControls::tagline_colour(Color c) {
  if (Tagline* t = tagline()) t->set_colour(c);
}

Tagline* EditorControls::tagline() const {
  // The node itself must exist, as find requires; the component may be null, and the callers test
  // for that.
  return find("Editor/Box/TextHolder/Tagline").get_component<Tagline>();
}

}  // namespace brenvale
