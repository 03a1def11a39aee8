// What one generated emblem looks like: its badge, its icon glyph and their colours. Plain
// values, so the sample content can vary them per picture.
#pragma once

#include "platform/core/Math.hpp"

namespace brenvale::tools {

// The badge's outline: a disc, a rounded square, or a rounded square stood on its corner.
enum class BadgeShape { Circle, Rounded, Diamond };

struct EmblemStyle {
  char32_t glyph = 0xF005;  // a Font Awesome code point
  float glyph_size = 230;   // em size in design units (the emblem is 512 units wide)
  float tilt = 0;           // degrees the glyph turns, counter-clockwise
  BadgeShape shape = BadgeShape::Circle;
  Color badge_top{0.2f, 0.2f, 0.3f, 1};
  Color badge_bottom{0.05f, 0.05f, 0.1f, 1};
  Color rim{0.9f, 0.8f, 0.5f, 1};
  Color glyph_top{1, 1, 1, 1};
  Color glyph_bottom{0.8f, 0.8f, 0.8f, 1};
  Color outline{0, 0, 0, 1};
  Color glow{1, 1, 1, 1};
  char32_t accent = 0;  // a small glyph repeated in an arc below the icon; 0: none
  int accents = 0;
};

}  // namespace brenvale::tools
