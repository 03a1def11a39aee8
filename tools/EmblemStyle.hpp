// What one generated emblem looks like: its badge, its mascot (or icon glyph) and their
// colours. Plain values, so the sample content can vary them per picture.
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale::tools {

// The badge's outline: a disc, a rounded square, a rounded square stood on its corner, or
// none: the mascot alone, to be tinted and laid over other pictures.
enum class BadgeShape { Circle, Rounded, Diamond, None };

// With accents below it, the mascot or glyph moves up and shrinks a little to leave them room.
inline constexpr float kAccentLift = 14;
inline constexpr float kAccentShrink = 0.92f;

struct EmblemStyle {
  char32_t glyph = 0xF005;   // a Font Awesome code point, drawn when there is no mascot
  std::string mascot;        // a game-icons.net icon ("wolf-head"), drawn instead of the glyph
  float glyph_size = 230;    // em size in design units (the emblem is 512 units wide)
  float mascot_size = 260;   // the icon's square in design units
  float mascot_outline = 9;  // outline width outside the mascot's edge, in the icon's units
  float tilt = 0;            // degrees the glyph turns, counter-clockwise
  BadgeShape shape = BadgeShape::Circle;
  Color badge_top{0.2f, 0.2f, 0.3f, 1};
  Color badge_bottom{0.05f, 0.05f, 0.1f, 1};
  Color rim{0.9f, 0.8f, 0.5f, 1};
  Color glyph_top{1, 1, 1, 1};
  Color glyph_bottom{0.8f, 0.8f, 0.8f, 1};
  Color outline{0, 0, 0, 1};
  Color glow{1, 1, 1, 1};
  bool mascot_glow = true;  // the glow of wide translucent outlines around the mascot
  char32_t accent = 0;      // a small glyph repeated in an arc below the icon; 0: none
  int accents = 0;
};

}  // namespace brenvale::tools
