// The tag line row's layout and bindings.
#include "app/design/editor/TaglinePanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/ColourPanel.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EntryField.hpp"
#include "app/design/editor/TaglineControls.hpp"
#include "app/design/editor/TextPanel.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/Tagline.hpp"

namespace brenvale {

namespace {

// Builds the lower part of the layout drop-down, with the tag line's text on one row and its font,
// colour and spacing on the next, and wires it to a TaglineControls component. The layout
// functions only create named nodes; bind then finds them by those names and so runs last. From
// there the controls work on parts.tagline and write its state back into these views each frame.
constexpr float kEntryY = -72, kStyleY = -114;

// Both colour and gradient bottom are set, since changing one alone would leave the button shaded
// from one colour to another.
Node& small_button(Node& parent, const char* name, const char* label, Vec2 pos, Vec2 size) {
  Node& b = Widgets::button(parent, name, label, pos, size);
  b.get_component<ImageView>()->set_color(EditorStyle::kTabIdle);
  b.get_component<ImageView>()->set_gradient_bottom(EditorStyle::kTabIdle);
  b.child(0)->get_component<TextView>()->set_font_size(13);
  return b;
}

}  // namespace

Node& TaglinePanel::build(Node& drop, EditorParts& parts) {
  Node& panel = drop.create_child("Tagline");
  panel.rect().stretch();
  build_entry(panel);
  build_style_row(panel);
  bind(panel, parts);
  return panel;
}

// The field spans -129 to 127 and the SET TAG button 133 to 221, so 6 is left between them.
void TaglinePanel::build_entry(Node& panel) {
  Node& entry = panel.create_child("Entry");
  entry.rect().place({0.5f, 0.5f}, {-1, kEntryY}, {256, 38});
  EntryField::build(entry, TextPanel::kLongestName, "Tag line (ESPORTS)",
                    {.hint_size = 15, .inset = {12, 3}});
  small_button(panel, "Set", "SET TAG", {177, kEntryY}, {88, 38});
}

// Font spans -224 to -96, colour -90 to -54 and spacing -45 to 225. Font and colour have no words
// here because TaglineControls shows the font's name and the swatch itself.
void TaglinePanel::build_style_row(Node& panel) {
  Node& font = small_button(panel, "Font", "", {-160, kStyleY}, {128, 36});
  font.child(0)->get_component<TextView>()->set_font_size(12);
  Node& colour = small_button(panel, "Colour", "", {-72, kStyleY}, {36, 36});
  // The border keeps the swatch visible when its colour is close to the panel's.
  colour.get_component<ImageView>()->set_border(2, {1, 1, 1, 0.4f});
  Node& row = panel.create_child("Spacing");
  row.rect().place({0.5f, 0.5f}, {90, kStyleY}, {270, 36});
  TextView& title = Widgets::text(row, "Title", "SPACE", 13, {-104, 0}, {56, 24});
  title.set_color(EditorStyle::kMuted);
  Node& s = row.create_child("Slider");
  s.rect().place({0.5f, 0.5f}, {12, 0}, {160, 32});
  auto& slider = s.add_component<Slider>();
  slider.set_min_value(TaglineState::kLeastSpacing);
  slider.set_max_value(TaglineState::kMostSpacing);
  // This matches the 0 that TaglineControls starts from as the last spacing shown. Another start
  // value would look like a drag in the first update and overwrite the tag line's own spacing.
  slider.set_value(0);
  Widgets::text(row, "Value", "0.00", 13, {116, 0}, {40, 24});
}

void TaglinePanel::bind(Node& panel, EditorParts& parts) {
  auto& c = panel.add_component<TaglineControls>();
  // Taken once, so parts.tagline and parts.fonts have to be filled before the panel is built.
  c.tagline = parts.tagline;
  c.field = panel.find("Entry")->get_component<TextField>();
  c.spacing = panel.find("Spacing/Slider")->get_component<Slider>();
  c.spacing_value = panel.find("Spacing/Value")->get_component<TextView>();
  c.font_name = panel.find("Font")->child(0)->get_component<TextView>();
  c.colour_face = panel.find("Colour")->get_component<ImageView>();
  c.fonts = parts.fonts;
  c.colours = ColourPanel::swatch_colours();
  Handle<TaglineControls> h = &c;
  panel.find("Set")->get_component<Button>()->bind("set_text", [h] { h->set_text(); });
  // The text passed in is not used: set_text reads the field itself, so Enter and SET TAG take the
  // same path.
  c.field->on_end_edit([h](const std::string&) { h->set_text(); });
  panel.find("Font")->get_component<Button>()->bind("next_font", [h] { h->next_font(); });
  panel.find("Colour")->get_component<Button>()->bind("next_colour", [h] { h->next_colour(); });
}

}  // namespace brenvale
