// The colour panel's layout.
#include "app/design/editor/ColourPanel.hpp"

#include <array>

#include "app/design/Widgets.hpp"
#include "app/design/editor/ColourPicker.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

namespace {

// The position in this table is the swatch's index, and twelve entries fill the two rows of six
// that swatch() lays out.
constexpr std::array<Color, 12> kSwatches = {{
    {1, 1, 1, 1},
    {0.72f, 0.74f, 0.80f, 1},
    {1.0f, 0.84f, 0.20f, 1},
    {1.0f, 0.55f, 0.10f, 1},
    {0.95f, 0.16f, 0.16f, 1},
    {0.62f, 0.02f, 0.12f, 1},
    {1.0f, 0.30f, 0.75f, 1},
    {0.55f, 0.25f, 0.95f, 1},
    {0.15f, 0.40f, 1.0f, 1},
    {0.20f, 0.90f, 1.0f, 1},
    {0.45f, 0.95f, 0.25f, 1},
    {0.05f, 0.05f, 0.07f, 1},
}};

Node& swatch(Node& parent, int i) {
  Node& s = parent.create_child("Swatch" + std::to_string(i + 1));
  // Index 7 gives row 1, column 1, so x = -105 and y = 15. Swatches 56 wide on a pitch of 70 leave
  // gaps of 14.
  const int row = i / 6;
  float x = -175 + (i % 6) * 70.0f, y = 85 - row * 70.0f;
  s.rect().place({0.5f, 0.5f}, {x, y}, {56, 56});
  // The marker first: the selection marker is a swatch's first child.
  Node& mark = s.create_child("Mark");
  // Reaches 5 units past the face on each side, so two neighbouring rings would still be 4 apart.
  // The radius of 33, half the size, makes it a circle.
  mark.rect().place({0.5f, 0.5f}, {0, 0}, {66, 66});
  auto& ring = Widgets::panel(mark, {0, 0, 0, 0}, {0, 0, 0, 0}, 33);
  ring.set_border(4, {1, 1, 1, 1});
  ring.raycast_target = false;
  mark.set_active(false);
  // The face goes on the swatch's own node, not on a child, which leaves the marker as child 0.
  auto& face = s.add_component<ImageView>();
  face.set_color(kSwatches[static_cast<std::size_t>(i)]);
  face.set_corner_radius(28);
  face.set_border(2, {1, 1, 1, 0.25f});
  s.add_component<Button>();
  return s;
}

}  // namespace

const std::array<Color, 12>& ColourPanel::swatch_colours() {
  return kSwatches;
}

SpritePtr ColourPanel::indicator_picture(bool top) {
  auto t = std::make_shared<Texture>(32, 32, PixelFormat::RGBA32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool upper = y < 16;
      // Comparing the two flags picks the lit half: with top set, rows 0 to 15 get 255 and rows 16
      // to 31 get 70; without it the values swap.
      std::uint8_t v = upper == top ? 255 : 70;
      t->set_pixel(x, y, {v, v, v, 255});
    }
  return Sprite::whole(t);
}

// Appends to out.swatches without clearing it, so pass a fresh ColourPanelParts. The swatches and
// mode buttons get no actions here; out hands them to the code that binds them.
Node& ColourPanel::build(Node& parent, ColourPanelParts& out) {
  Node& panel = parent.create_child("Colours");
  panel.rect().stretch();
  for (int i = 0; i < static_cast<int>(kSwatches.size()); ++i)
    out.swatches.push_back(&swatch(panel, i));
  out.gradient = &Widgets::button(panel, "Gradient", "GRADIENT", {-140, -60}, {130, 46});
  out.one_colour = &Widgets::button(panel, "OneColour", "ONE COLOUR", {0, -60}, {130, 46});
  out.default_colour = &Widgets::button(panel, "Default", "PRESET", {140, -60}, {130, 46});
  // The usual label size, 0.42 of the height, would be about 19 here, large for "ONE COLOUR" in a
  // button 130 wide.
  for (Node* b : {out.gradient.get(), out.one_colour.get(), out.default_colour.get()})
    b->child(0)->get_component<TextView>()->set_font_size(15);
  Node& ind = panel.create_child("Indicator");
  ind.rect().place({0.5f, 0.5f}, {0, -112}, {30, 30});
  auto& img = ind.add_component<ImageView>();
  img.set_corner_radius(6);
  out.color1 = indicator_picture(true);
  out.color2 = indicator_picture(false);
  // Starts on the picture for "top next", and stays hidden until a gradient is being set.
  img.set_sprite(out.color1);
  ind.set_active(false);
  out.indicator = &img;
  // Comes last so that the card follows the swatches among the panel's children, and so that its
  // own swatch lands after the twelve, at index 12.
  ColourPicker::build(panel, out);
  return panel;
}

}  // namespace brenvale
