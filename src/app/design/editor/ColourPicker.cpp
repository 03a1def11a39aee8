// The custom colour card's layout and wiring.
#include "app/design/editor/ColourPicker.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/ColourPanel.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EntryField.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/ColourEntry.hpp"
#include "workspace/HsvPicker.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

namespace {

// Over the two rows of swatches, clear of the mode switch below them.
constexpr Vec2 kCardAt{0, 50};
// Centred at y = 50, the card spans -24 to 124. That covers the swatch rows, which span -13 to
// 113, and stays above the mode buttons, whose top edge is at -37.
constexpr Vec2 kCardSize{440, 148};
// The picker's right edge is at -46. A column 248 wide around this centre runs from -36 to 212,
// inside the card's half width of 220.
constexpr float kColumnX = 88;  // centre of the column right of the picker
constexpr Color kRefused{1, 0.45f, 0.4f, 1};
// Room to see a code typed too long, and to be told so.
constexpr std::size_t kLongestCode = 16;

}  // namespace

Node& ColourPicker::build(Node& colours, ColourPanelParts& out) {
  Node& card = colours.create_child("Custom");
  card.rect().place({0.5f, 0.5f}, kCardAt, kCardSize);
  auto& face = Widgets::panel(card, {0.14f, 0.13f, 0.25f, 1}, {0.10f, 0.10f, 0.19f, 1}, 16);
  face.set_border(2, {1, 1, 1, 0.10f});
  Node& picker = card.create_child("Picker");
  picker.rect().place({0.5f, 0.5f}, {-128, 0}, {164, 128});
  picker.add_component<HsvPicker>();
  // TEXT covers -32 to 126, the same stretch that TOP and BOTTOM share between them. They are
  // alternatives, one target for a single colour or two for a gradient, and are not meant to show
  // together. OUTLINE has its own place to the right.
  choice(card, "Fill", "TEXT", kColumnX - 41, 158);
  choice(card, "Top", "TOP", kColumnX - 82, 76);
  choice(card, "Bottom", "BOTTOM", kColumnX, 76);
  choice(card, "Outline", "OUTLINE", kColumnX + 82, 76);
  // Joining the panel's list is what gets this swatch bound like the twelve others, and bind()
  // relies on that having happened.
  out.swatches.push_back(&swatch(card));
  hex_field(card, {kColumnX + 10, 8});
  TextView& message = Widgets::text(card, "Message", "", 12, {kColumnX, -24}, {248, 16});
  message.set_color(kRefused);
  width_row(card);
  build_toggle(colours, card);
  card.set_active(false);
  out.custom = &card;
  return card;
}

// A target button: its lit face first (the entry shows it for the target), then its label.
Node& ColourPicker::choice(Node& card, const char* name, const char* label, float x, float width) {
  Node& b = card.create_child(name);
  b.rect().place({0.5f, 0.5f}, {x, 48}, {width, 30});
  Widgets::panel(b, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 15);
  b.add_component<Button>();
  // The lit face covers the idle one instead of recolouring it, so choosing a target only switches
  // this node on. The label is created after it and so isn't hidden beneath it.
  Node& lit = b.create_child("Lit");
  lit.rect().stretch();
  Widgets::panel(lit, EditorStyle::kAccent, EditorStyle::kAccentDeep, 15).raycast_target = false;
  lit.set_active(false);
  Widgets::text(b, "Label", label, 12, {0, 0}, {width, 30});
  return b;
}

// The entry's swatch: a swatch like the others, its marker first, its colour the last one
// entered.
Node& ColourPicker::swatch(Node& card) {
  Node& s = card.create_child("Swatch");
  s.rect().place({0.5f, 0.5f}, {kColumnX - 104, 8}, {34, 34});
  Node& mark = s.create_child("Mark");
  // The ring stands 4 units outside the 34-wide face all round, and its radius is half its size,
  // so it stays a circle.
  mark.rect().place({0.5f, 0.5f}, {0, 0}, {42, 42});
  auto& ring = Widgets::panel(mark, {0, 0, 0, 0}, {0, 0, 0, 0}, 21);
  ring.set_border(3, {1, 1, 1, 1});
  ring.raycast_target = false;
  mark.set_active(false);
  auto& face = s.add_component<ImageView>();
  face.set_color({1, 1, 1, 1});
  face.set_corner_radius(17);
  face.set_border(2, {1, 1, 1, 0.25f});
  s.add_component<Button>();
  return s;
}

Node& ColourPicker::hex_field(Node& card, Vec2 at) {
  // The names "Hex" and "Set" are how bind() finds these nodes again, so a rename has to be made
  // there too.
  Node& entry = card.create_child("Hex");
  entry.rect().place({0.5f, 0.5f}, at, {132, 34});
  EntryField::build(entry, kLongestCode, "#RRGGBB", {});
  // With the field centred at 98, as on this card, it ends at 164 and the button starts at 166, so
  // the offset of 94 leaves a gap of 2.
  Node& set = Widgets::button(card, "Set", "SET", {at.x + 94, at.y}, {52, 34});
  set.child(0)->get_component<TextView>()->set_font_size(13);
  return entry;
}

// The outline's width: 0 at the left is no outline.
Node& ColourPicker::width_row(Node& card) {
  TextView& title = Widgets::text(card, "WidthTitle", "WIDTH", 12, {kColumnX - 98, -50}, {52, 18});
  title.set_color(EditorStyle::kMuted);
  title.set_align(TextAlign::Left);
  Node& slider = card.create_child("Width");
  slider.rect().place({0.5f, 0.5f}, {kColumnX + 28, -50}, {186, 22});
  auto& s = slider.add_component<Slider>();
  // The limit is taken from ColourEntry, so the slider and the entry agree on the widest outline.
  s.set_max_value(ColourEntry::kWidestOutline);
  return slider;
}

void ColourPicker::build_toggle(Node& colours, Node& card) {
  // A child of the colour panel and not of the card, so that it stays on screen to reopen the card
  // after closing it.
  Node& toggle = Widgets::button(colours, "CustomButton", "CUSTOM", {156, -112}, {120, 30});
  auto* face = toggle.get_component<ImageView>();
  face->set_color(EditorStyle::kTabIdle);
  // The button came with an orange gradient, so both ends must be replaced: setting the top colour
  // alone would leave it fading to orange.
  face->set_gradient_bottom(EditorStyle::kTabIdle);
  face->set_border(2, {1, 0.56f, 0.13f, 0.6f});
  TextView* label = toggle.child(0)->get_component<TextView>();
  label->set_font_size(12);
  toggle.get_component<Button>()->bind("custom",
                                       [c = Handle<Node>(&card), l = Handle<TextView>(label)] {
                                         if (!c) return;
                                         // Flipped before the label is chosen, so the label names
                                         // what the next tap brings: "SWATCHES" while the card is
                                         // open, "CUSTOM" while it is closed.
                                         c->set_active(!c->active_self());
                                         if (l)
                                           l->set_text(c->active_self() ? "SWATCHES" : "CUSTOM");
                                       });
}

// Needs build() to have filled parts.custom, as neither that handle nor the nodes looked up by
// name are tested. Call it once, because each call adds another ColourEntry and binds the buttons
// again.
void ColourPicker::bind(ColourPanelParts& parts) {
  Node& card = *parts.custom;
  auto& entry = card.add_component<ColourEntry>();
  // Nothing in this class adds a switchcolor; it arrives when the panel's swatches are bound.
  // Calling bind() before that would leave the entry without its swatch.
  entry.swatch = card.find("Swatch")->get_component<switchcolor>();
  entry.picker = card.find("Picker")->get_component<HsvPicker>();
  entry.hexfield = card.find("Hex")->get_component<TextField>();
  entry.message = card.find("Message")->get_component<TextView>();
  entry.outlinewidth = card.find("Width")->get_component<Slider>();
  // The order must follow ColourEntry::Target, because the index is cast to it: "Bottom" at index
  // 2 chooses target 2. There must also be a name for each of the entry's choices.
  const char* targets[] = {"Fill", "Top", "Bottom", "Outline"};
  for (std::size_t i = 0; i < entry.choices.size(); ++i) {
    Node& b = *card.find(targets[i]);
    entry.choices[i] = &b;
    b.get_component<Button>()->bind(
        "choose", [e = Handle<ColourEntry>(&entry), t = static_cast<ColourEntry::Target>(i)] {
          if (e) e->choose(t);
        });
  }
  // The code is read when SET is tapped, so a half-typed one isn't entered on the way.
  card.find("Set")->get_component<Button>()->bind("enter_hex", [e = Handle<ColourEntry>(&entry)] {
    if (e && e->hexfield) e->enter_hex(e->hexfield->text());
  });
}

}  // namespace brenvale
