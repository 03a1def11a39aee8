// Panels are image views; labels are rich text labels moved so their ink sits centred.
#include "tools/DesignKit.hpp"

#include <cmath>
#include <memory>

#include "platform/engine/ui/ImageView.hpp"

namespace brenvale::tools {

namespace {

// An image view skips a fully transparent fill, border and all: a ring's fill is all but
// transparent instead, below what eight bits can show.
constexpr float kClearFill = 0.001f;

// The labels' rectangles: wide enough that no glyph of the pictures wraps.
constexpr Vec2 kLabelBox{2000, 600};

}  // namespace

Node& add_panel(Node& parent, Vec2 position, Vec2 size, const PanelLook& look) {
  Node& node = parent.create_child("Panel");
  node.rect().place({0.5f, 0.5f}, position, size);
  node.rect().set_local_euler({0, 0, look.angle});
  auto& view = node.add_component<ImageView>();
  view.set_color(look.top);
  view.set_gradient_bottom(look.bottom);
  view.set_corner_radius(look.radius);
  view.set_border(look.border, look.border_color);
  view.raycast_target = false;
  return node;
}

Node& add_ring(Node& parent, Vec2 size, float radius, float width, Color color, float angle) {
  Color clear = with_alpha(color, kClearFill);
  return add_panel(parent, {0, 0}, size, {clear, clear, radius, width, color, angle});
}

RichTextLabel& add_label(Node& parent, Vec2 position, const FontAssetPtr& font,
                         const std::string& text, float size, const ColorGradient& colors) {
  Node& node = parent.create_child("Label");
  node.rect().place({0.5f, 0.5f}, position, kLabelBox);
  auto& label = node.add_component<RichTextLabel>();
  label.set_font(font);
  label.set_font_size(size);
  label.set_color_gradient(std::make_shared<ColorGradient>(colors));
  label.set_text(text);
  label.force_mesh_update();
  // Quads are the ink plus an even margin, so the middle of all quads is the ink's middle.
  const Bounds& b = label.text_info().meshes[0].bounds;
  Vec2 middle{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f};
  node.rect().set_anchored_position({position.x - middle.x, position.y - middle.y});
  return label;
}

Color hsv(float hue, float saturation, float value, float alpha) {
  float h = (hue - std::floor(hue)) * 6;
  int sector = static_cast<int>(h) % 6;
  float f = h - std::floor(h);
  float p = value * (1 - saturation), q = value * (1 - saturation * f);
  float t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0:
      return {value, t, p, alpha};
    case 1:
      return {q, value, p, alpha};
    case 2:
      return {p, value, t, alpha};
    case 3:
      return {p, q, value, alpha};
    case 4:
      return {t, p, value, alpha};
    default:
      return {value, p, q, alpha};
  }
}

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace brenvale::tools
