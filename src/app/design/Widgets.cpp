// The app's panels, labels and buttons.
#include "app/design/Widgets.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

// Adds a new ImageView on every call, so use it once per node. Equal top and bottom colours give a
// flat face; the returned view lets callers add a border or turn off taps.
ImageView& Widgets::panel(Node& node, Color top, Color bottom, float radius) {
  auto& img = node.add_component<ImageView>();
  img.set_color(top);
  img.set_gradient_bottom(bottom);
  img.set_corner_radius(radius);
  return img;
}

TextView& Widgets::text(Node& parent, const std::string& name, const std::string& text, float size,
                        Vec2 pos, Vec2 box) {
  Node& n = parent.create_child(name);
  n.rect().place({0.5f, 0.5f}, pos, box);
  auto& t = n.add_component<TextView>();
  t.set_text(text);
  t.set_font_size(size);
  return t;
}

Node& Widgets::ring(Node& parent, const std::string& name, Color color, float outset) {
  Node& mark = parent.create_child(name);
  // Negative insets push the edges outwards: an outset of 3 makes the ring 6 units wider and
  // taller than its parent.
  mark.rect().stretch(-outset, -outset, -outset, -outset);
  // As round as the rows' faces (corners of 14) on the edge, a little rounder outside it.
  ImageView& ring = panel(mark, {0, 0, 0, 0}, {0, 0, 0, 0}, outset > 0 ? 16 : 14);
  ring.set_border(3, color);
  // The ring lies over its parent, and would otherwise take the taps meant for it.
  ring.raycast_target = false;
  mark.set_active(false);
  return mark;
}

Node& Widgets::button(Node& parent, const std::string& name, const std::string& label, Vec2 pos,
                      Vec2 size) {
  Node& b = parent.create_child(name);
  b.rect().place({0.5f, 0.5f}, pos, size);
  panel(b, {1.0f, 0.58f, 0.14f, 1}, {0.93f, 0.32f, 0.10f, 1}, size.y * 0.5f);
  b.add_component<Button>();
  // The label must stay the button's first child, since callers reach it as child(0) to change its
  // size or text. A 58-high button gets text of about 24.
  TextView& t = text(b, "Label", label, size.y * 0.42f, {0, 0}, size);
  t.node().rect().stretch();
  return b;
}

}  // namespace brenvale
