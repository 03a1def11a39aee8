// Lays out UTF-8 text in a font: shaping picks each character's font (the font, or the first
// of its fallbacks that has the character) and glyph, and orders each line as it is read
// (bidirectional text: Hebrew and Arabic right to left); placing puts one quad per visible
// character into a rectangle, lines centred vertically and aligned horizontally.
// Shaping renders glyphs on first use, unless a prefetch of the text has had the font's
// workers make them; placing is cheap and is redone on every rebuild.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

// One character as shaped.
struct ShapedChar {
  char32_t character = 0;
  int material = 0;  // 0: the font, i: its fallback i - 1
  bool visible = false;
  bool line_break = false;
  ShapedGlyph shaped;
  std::shared_ptr<const SdfGlyph> glyph;  // set for visible characters
};

struct ShapedText {
  FontAssetPtr font;
  std::vector<ShapedChar> chars;  // logical order, one per code point
  // Indices into chars: each line left to right as drawn, then its line break.
  std::vector<std::size_t> visual_order;
  // The fonts by material index: the font, then its fallbacks.
  int material_count() const;
  const FontAsset& font_of(int material) const;
};

// One character as placed, in the rectangle's local units.
struct PlacedChar {
  float baseline = 0;
  Vec3 corners[4];  // bottom-left, top-left, top-right, bottom-right
};

enum class LineAlign { Left, Center, Right };

// Whitespace, controls and other characters that draw nothing.
bool is_invisible_character(char32_t c);
// Text as a label keeps it: malformed UTF-8 becomes U+FFFD, a tab a space, and the other
// control characters (C0 but the line break, DEL, C1) are dropped.
std::string typed_text(std::string_view utf8);

// Shapes text in font, one entry per code point ("\n" breaks lines).
ShapedText shape_text(const FontAssetPtr& font, std::string_view utf8);
// Shapes text as shape_text does and has the workers of each font it uses make the glyphs
// that are not made yet, returning at once: a view calls it when its text or font is set, so
// that the glyphs are done, or under way, when it is first drawn.
void prefetch_glyphs(const FontAssetPtr& font, std::string_view utf8);
// The advance width of the widest line at font_size, letter_spacing ems between characters.
float widest_line(const ShapedText& text, float font_size, float letter_spacing = 0);
// The text of shaped, on one line, cut in the middle with "…" in place of what is left out,
// so that it is at most width wide at font_size and keeps both its start and its end (a file
// name its number and its ending); the text whole when it fits.
std::string elide_middle(const ShapedText& shaped, float font_size, float width);
// Places shaped text at font_size (local units per em) in box; one entry per character.
// letter_spacing ems go between each two characters of a line that take room; a mark (no
// advance of its own) moves with the character it belongs to.
std::vector<PlacedChar> place_text(const ShapedText& text, float font_size, Rect box,
                                   LineAlign align, float letter_spacing = 0);

}  // namespace brenvale
