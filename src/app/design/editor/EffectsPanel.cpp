// The effects drop-down's nodes and their bindings.
#include "app/design/editor/EffectsPanel.hpp"

#include <string>

#include "app/design/Widgets.hpp"
#include "app/design/editor/ColourPanel.hpp"
#include "app/design/editor/ColourPicker.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/WarpPanel.hpp"
#include "platform/core/PlainText.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/EffectsEditor.hpp"

namespace brenvale {

namespace {

using Kind = EffectsEditor::Kind;

// The name is used twice, for the tab's node under Tabs and for the page's node directly under the
// effects node; the title is only what the tab shows.
struct Tab {
  const char* name;
  const char* title;
};
// Entry k belongs to the Kind whose value is k, since the loops below cast the index to Kind. The
// order must follow that enum.
constexpr Tab kTabs[EffectsEditor::kKinds] = {
    {"Shadow", "SHADOW"}, {"Glow", "GLOW"}, {"Outline2", "OUTLINE 2"}, {"Extrusion", "3D"}};
// Heights are measured from the centre of the drop-down, larger being higher. The number rows go
// down from kFirstRowY by kRowStep: -30, -72, -114.
constexpr float kTabsY = 104;
constexpr float kSwitchY = 58;
constexpr float kSwatchesY = 16;
constexpr float kFirstRowY = -30;
constexpr float kRowStep = 42;

// A button lit by a ring while it is the chosen one (or, for a switch, while it is on).
Node& ringed_button(Node& parent, const char* name, const char* label, Vec2 at, Vec2 size) {
  Node& b = parent.create_child(name);
  b.rect().place({0.5f, 0.5f}, at, size);
  Widgets::panel(b, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 14);
  b.add_component<Button>();
  TextView& t = Widgets::text(b, "Label", label, 14, {0, 0}, size);
  // Stretching makes the label follow its button, replacing the fixed size passed just above.
  t.node().rect().stretch();
  Widgets::ring(b, "Lit", EditorStyle::kAccent, 0);
  return b;
}

}  // namespace

// Builds the nodes of the text effects' controls and then connects them to one EffectsEditor.
// Tabs, colours and pages are made first because bind finds them by name. The colours and the hex
// field are made once and shared by the effects, while each kind has its own page with a switch
// and sliders.
Node& EffectsPanel::build(Node& drop, EditorParts& parts) {
  Node& effects = drop.create_child("Effects");
  effects.rect().stretch();
  build_tabs(effects);
  build_colours(effects);
  for (int k = 0; k < EffectsEditor::kKinds; ++k) build_page(effects, k);
  bind(effects, parts);
  return effects;
}

void EffectsPanel::build_tabs(Node& effects) {
  Node& tabs = effects.create_child("Tabs");
  tabs.rect().stretch();
  // The four tabs stand at -165, -55, 55 and 165, which centres the row; at 102 wide they leave
  // gaps of 8.
  for (int k = 0; k < EffectsEditor::kKinds; ++k)
    ringed_button(tabs, kTabs[k].name, kTabs[k].title, {-165 + 110.0f * k, kTabsY}, {102, 36});
}

// The swatches and the hex code colour whichever effect is chosen.
void EffectsPanel::build_colours(Node& effects) {
  // bind makes a colour button of every child of this node, so only swatches may go in it. The hex
  // field and the message are therefore put on the effects node instead.
  Node& colours = effects.create_child("Colours");
  colours.rect().stretch();
  const auto& swatches = ColourPanel::swatch_colours();
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    Node& s = colours.create_child("Swatch" + std::to_string(i + 1));
    // Centres run -187, -153, -119 and so on; at 28 wide that leaves 6 between swatches. Twelve
    // would fill the row evenly, ending at 187.
    s.rect().place({0.5f, 0.5f}, {-187 + 34.0f * static_cast<float>(i), kSwatchesY}, {28, 28});
    auto& face = s.add_component<ImageView>();
    // This is data as well as looks: bind reads the face's colour back as the colour the swatch
    // sets.
    face.set_color(swatches[i]);
    face.set_corner_radius(14);
    face.set_border(2, {1, 1, 1, 0.25f});
    s.add_component<Button>();
  }
  ColourPicker::hex_field(effects, {20, kSwitchY});
  // Empty at first; at height 36 it lies between the switch row at 58 and the swatches at 16.
  TextView& message = Widgets::text(effects, "Message", "", 11, {90, kSwitchY - 22}, {260, 14});
  message.set_color({1, 0.45f, 0.4f, 1});
}

Node& EffectsPanel::build_page(Node& effects, int kind) {
  Node& page = effects.create_child(kTabs[kind].name);
  page.rect().stretch();
  ringed_button(page, "On", "OFF", {-160, kSwitchY}, {90, 34});
  const auto names = EffectsEditor::numbers(static_cast<Kind>(kind));
  const auto ranges = EffectsEditor::ranges(static_cast<Kind>(kind));
  // The names end at the first null or at the array's end, so kinds may have different numbers of
  // rows. ranges[i] belongs to names[i].
  for (std::size_t i = 0; i < names.size() && names[i]; ++i) {
    const std::string row = PlainText::upper(names[i]);
    // A name such as "size" gives the label SIZE and the node name Size. A name must not be empty,
    // since substr(1) throws on an empty string.
    const std::string name = row.substr(0, 1) + PlainText::lower(row.substr(1));
    WarpPanel::build_row(page, name.c_str(), row.c_str(), kFirstRowY - kRowStep * i, ranges[i].min,
                         ranges[i].max, "");
  }
  // Only the page of kind 0 is visible at first.
  page.set_active(kind == 0);
  return page;
}

void EffectsPanel::bind(Node& effects, EditorParts& parts) {
  auto& editor = effects.add_component<EffectsEditor>();
  editor.text = parts.maintext;
  editor.hexfield = effects.find("Hex")->get_component<TextField>();
  editor.message = effects.find("Message")->get_component<TextView>();
  Handle<EffectsEditor> e = &editor;
  for (int k = 0; k < EffectsEditor::kKinds; ++k) {
    const auto kind = static_cast<Kind>(k);
    Node& page = *effects.find(kTabs[k].name);
    EffectsEditor::Page& p = editor.pages[static_cast<std::size_t>(k)];
    p.page = &page;
    p.tab = effects.find(std::string("Tabs/") + kTabs[k].name);
    p.toggle = page.find("On");
    // Counts only children that have a Slider, so the On button takes no slot. Slider i matches
    // number i because the rows were built in that order; for a kind with fewer numbers the
    // remaining slots are left as they were.
    std::size_t i = 0;
    page.for_each_child([&](Node& row) {
      if (Node* slider = row.find("Slider")) {
        p.sliders[i] = slider->get_component<Slider>();
        p.values[i++] = row.find("Value")->get_component<TextView>();
      }
    });
    p.tab->get_component<Button>()->bind("choose", [e, kind] {
      if (e) e->choose(kind);
    });
    p.toggle->get_component<Button>()->bind("toggle", [e, kind] {
      if (e) e->toggle(kind);
    });
  }
  effects.find("Colours")->for_each_child([&](Node& s) {
    // The colour is read once, while binding; repainting a swatch later would not change what it
    // sets.
    s.get_component<Button>()->bind("set_colour", [e, c = s.get_component<ImageView>()->color()] {
      if (e) e->set_colour(c);
    });
  });
  effects.find("Set")->get_component<Button>()->bind("enter_hex", [e] {
    // The text is read at the moment of the tap, so the code entered last counts. The editor and
    // its field are tested separately, as either may be gone.
    if (e && e->hexfield) e->enter_hex(e->hexfield->text());
  });
}

}  // namespace brenvale
