// Small builders the generated pictures share: gradient panels and text labels centred on
// their ink, placed in a parent's design units (positions from the parent's centre).
#pragma once

#include <string>

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/ColorGradient.hpp"
#include "platform/engine/text/FontAsset.hpp"
#include "platform/engine/text/RichTextLabel.hpp"

namespace brenvale::tools {

// How a panel is filled and edged.
struct PanelLook {
  Color top{1, 1, 1, 1};
  Color bottom{1, 1, 1, 1};
  float radius = 0;
  float border = 0;
  Color border_color{0, 0, 0, 0};
  float angle = 0;  // degrees, counter-clockwise
};

// A panel of the given size whose centre lies at position.
Node& add_panel(Node& parent, Vec2 position, Vec2 size, const PanelLook& look);

// A panel of a border only (its inside stays clear).
Node& add_ring(Node& parent, Vec2 size, float radius, float width, Color color, float angle = 0);

// A label whose glyphs' ink is centred at position (a label alone centres its line box).
RichTextLabel& add_label(Node& parent, Vec2 position, const FontAssetPtr& font,
                         const std::string& text, float size, const ColorGradient& colors);

// A colour from hue (0 to 1, wrapping), saturation and value.
Color hsv(float hue, float saturation, float value, float alpha = 1);

// c with its alpha replaced.
inline Color with_alpha(Color c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

// One code point as UTF-8.
std::string utf8(char32_t c);

}  // namespace brenvale::tools
