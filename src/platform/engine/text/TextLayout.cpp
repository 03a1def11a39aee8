// Shaping runs of one font and placing lines in a rectangle.
#include "platform/engine/text/TextLayout.hpp"

#include <algorithm>

#include <unicode/uchar.h>

#include "platform/core/Utf8.hpp"
#include "platform/engine/text/TextRun.hpp"

namespace brenvale {

namespace {

// C0, DEL and C1: what a keyboard or a paste brings in that no font draws.
bool is_control(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR;
}

bool is_default_ignorable(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool is_mark(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
}

// The first font that has c. A joiner or a variation selector, and a mark the previous
// character's font has, stay in that font, so a run is not cut inside a word (Arabic joins
// across a ZWJ) nor a mark parted from its letter.
int material_for(const ShapedText& text, char32_t c, int previous) {
  if (previous >= 0 &&
      (is_default_ignorable(c) || (is_mark(c) && text.font_of(previous).has_character(c))))
    return previous;
  for (int m = 0; m < text.material_count(); ++m)
    if (text.font_of(m).has_character(c)) return m;
  return 0;
}

// Shapes one run of codes starting at code point offset and fills its entries.
void shape_run(ShapedText& out, std::u32string_view codes, std::size_t offset, const TextRun& run) {
  const FontAsset& font = out.font_of(run.material);
  ShapedRun shaped = font.shape(codes.substr(offset + run.begin, run.end - run.begin), run.shaping);
  for (std::size_t k = 0; k < shaped.glyphs.size(); ++k) {
    ShapedChar& sc = out.chars[offset + run.begin + k];
    sc.shaped = shaped.glyphs[k];
    if (is_control(sc.character)) sc.shaped.advance = 0;
  }
  for (std::size_t k : shaped.visual_order) out.visual_order.push_back(offset + run.begin + k);
}

// Shapes the line codes[begin, end) and appends its visual order.
void shape_line(ShapedText& out, std::u32string_view codes, std::size_t begin, std::size_t end) {
  std::vector<int> materials(end - begin);
  for (std::size_t i = begin; i < end; ++i) materials[i - begin] = out.chars[i].material;
  for (const TextRun& run : line_runs(codes.substr(begin, end - begin), materials))
    shape_run(out, codes, begin, run);
}

}  // namespace

int ShapedText::material_count() const {
  return font ? 1 + static_cast<int>(font->fallbacks().size()) : 1;
}

const FontAsset& ShapedText::font_of(int material) const {
  return material == 0 ? *font : *font->fallbacks()[static_cast<std::size_t>(material) - 1];
}

bool is_invisible_character(char32_t c) {
  auto u = static_cast<UChar32>(c);
  return u_isUWhiteSpace(u) || u_iscntrl(u) || is_default_ignorable(c);
}

std::string typed_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t c : Utf8::decode(utf8)) {
    if (c == U'\t') c = U' ';
    if (c != U'\n' && is_control(c)) continue;
    out += Utf8::encode(c);
  }
  return out;
}

namespace {

// Whether shaping takes each glyph now or only has the fonts' workers make them.
enum class GlyphUse { Take, Prefetch };

bool draws_glyph(const ShapedChar& sc) {
  return !sc.line_break && sc.shaped.own_glyph && !is_invisible_character(sc.character);
}

// Asks for every glyph of the text before taking the first, so that the workers make the
// others while the UI thread takes them in order; a text laid out now goes before those that
// were only set.
void fetch_glyphs(ShapedText& out, GlyphUse use) {
  for (const ShapedChar& sc : out.chars)
    if (draws_glyph(sc)) out.font_of(sc.material).prefetch(sc.shaped.glyph, use == GlyphUse::Take);
  if (use == GlyphUse::Prefetch) return;
  for (ShapedChar& sc : out.chars) {
    if (!draws_glyph(sc)) continue;
    sc.glyph = out.font_of(sc.material).glyph(sc.shaped.glyph);
    sc.visible = !sc.glyph->empty();
  }
}

ShapedText shape(const FontAssetPtr& font, std::string_view utf8, GlyphUse use) {
  ShapedText out{font, {}, {}};
  if (!font) return out;
  const std::u32string codes = Utf8::decode(utf8);
  out.chars.resize(codes.size());
  int previous = -1;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    ShapedChar& sc = out.chars[i];
    sc.character = codes[i];
    sc.line_break = codes[i] == U'\n';
    sc.material = sc.line_break ? 0 : material_for(out, codes[i], previous);
    previous = sc.line_break ? -1 : sc.material;
  }
  for (std::size_t begin = 0; begin <= codes.size();) {
    std::size_t end = codes.find(U'\n', begin);
    if (end == std::u32string::npos) end = codes.size();
    shape_line(out, codes, begin, end);
    if (end < codes.size()) out.visual_order.push_back(end);
    begin = end + 1;
  }
  fetch_glyphs(out, use);
  return out;
}

}  // namespace

ShapedText shape_text(const FontAssetPtr& font, std::string_view utf8) {
  return shape(font, utf8, GlyphUse::Take);
}

void prefetch_glyphs(const FontAssetPtr& font, std::string_view utf8) {
  shape(font, utf8, GlyphUse::Prefetch);
}

float widest_line(const ShapedText& text, float font_size, float letter_spacing) {
  const float s = font_size / FontAsset::kSamplingSize;
  const float tracking = letter_spacing * font_size;
  float widest = 0, width = 0;
  int spaced = 0;  // characters of the line that take room
  auto line_width = [&] {
    return spaced > 1 ? width + tracking * static_cast<float>(spaced - 1) : width;
  };
  for (const ShapedChar& c : text.chars) {
    if (c.line_break) {
      widest = std::max(widest, line_width());
      width = 0;
      spaced = 0;
      continue;
    }
    width += c.shaped.advance * s;
    spaced += c.shaped.advance != 0;
  }
  return std::max(widest, line_width());
}

std::string elide_middle(const ShapedText& shaped, float font_size, float width) {
  const float s = font_size / FontAsset::kSamplingSize;
  const std::vector<ShapedChar>& chars = shaped.chars;
  std::vector<float> before(chars.size() + 1, 0);  // advance of the first i characters
  for (std::size_t i = 0; i < chars.size(); ++i)
    before[i + 1] = before[i] + (chars[i].line_break ? 0 : chars[i].shaped.advance * s);
  auto text_of = [&](std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
      if (!chars[i].line_break) out += Utf8::encode(chars[i].character);
    return out;
  };
  const std::size_t n = chars.size();
  if (n == 0 || before[n] <= width) return text_of(0, n);
  const char* ellipsis = "\u2026";
  const float dots = widest_line(shape_text(shaped.font, ellipsis), font_size);
  // Keeping k characters, the first half rounded up, is wider as k grows: the widest k that fits.
  auto fits = [&](std::size_t k) {
    std::size_t head = (k + 1) / 2, tail = k / 2;
    return before[head] + dots + (before[n] - before[n - tail]) <= width;
  };
  std::size_t lo = 0, hi = n - 1;
  while (lo < hi) {
    std::size_t mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return text_of(0, (lo + 1) / 2) + ellipsis + text_of(n - lo / 2, n);
}

namespace {

// The quad of a character whose pen stands at pen on the baseline; a point when it draws
// nothing.
void place_char(const ShapedChar& c, float pen, float baseline, float scale, PlacedChar& p) {
  p.baseline = baseline;
  if (!c.visible) {
    for (Vec3& v : p.corners) v = {pen, baseline, 0};
    return;
  }
  float x0 = pen + (c.shaped.x_offset + c.glyph->left) * scale;
  float x1 = x0 + c.glyph->width * scale;
  float y1 = baseline + (c.shaped.y_offset + c.glyph->top) * scale;
  float y0 = y1 - c.glyph->height * scale;
  p.corners[0] = {x0, y0, 0};
  p.corners[1] = {x0, y1, 0};
  p.corners[2] = {x1, y1, 0};
  p.corners[3] = {x1, y0, 0};
}

// How far letter spacing moves each character: tracking for each character that takes room
// before it on its line as drawn. One that takes none (a mark, a joiner) moves with the
// character before it in the text, which it belongs to, whichever way the line reads.
std::vector<float> spacing_shifts(const ShapedText& text, float tracking) {
  std::vector<float> shift(text.chars.size(), 0.0f);
  if (tracking == 0) return shift;
  int before = 0;
  for (std::size_t i : text.visual_order) {
    const ShapedChar& c = text.chars[i];
    if (c.line_break) before = 0;
    if (!c.line_break && c.shaped.advance != 0) shift[i] = tracking * static_cast<float>(before++);
  }
  for (std::size_t i = 1; i < text.chars.size(); ++i) {
    const ShapedChar& c = text.chars[i];
    if (c.shaped.advance == 0 && !c.line_break && !text.chars[i - 1].line_break)
      shift[i] = shift[i - 1];
  }
  return shift;
}

}  // namespace

std::vector<PlacedChar> place_text(const ShapedText& text, float font_size, Rect box,
                                   LineAlign align, float letter_spacing) {
  std::vector<PlacedChar> out(text.chars.size());
  if (!text.font || out.empty()) return out;
  const float s = font_size / FontAsset::kSamplingSize;
  const float asc = text.font->ascender() * s;
  const float desc = text.font->descender() * s;
  const float line = text.font->line_height() * s;
  std::size_t lines = 1;
  for (const ShapedChar& c : text.chars) lines += c.line_break ? 1 : 0;
  float block = asc - desc + (lines - 1) * line;
  float baseline = box.center().y + block * 0.5f - asc;
  float shift = align == LineAlign::Left ? 0.0f : align == LineAlign::Center ? 0.5f : 1.0f;
  const float tracking = letter_spacing * font_size;
  const std::vector<float> spaced = spacing_shifts(text, tracking);
  const std::vector<std::size_t>& order = text.visual_order;
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin;
    float width = 0;
    int room = 0;  // characters that take room
    for (; end < order.size() && !text.chars[order[end]].line_break; ++end) {
      width += text.chars[order[end]].shaped.advance * s;
      room += text.chars[order[end]].shaped.advance != 0;
    }
    if (room > 1) width += tracking * static_cast<float>(room - 1);
    float pen = box.x + (box.width - width) * shift;
    for (std::size_t k = begin; k < end; ++k) {
      const ShapedChar& c = text.chars[order[k]];
      place_char(c, pen + spaced[order[k]], baseline, s, out[order[k]]);
      pen += c.shaped.advance * s;
    }
    if (end < order.size()) out[order[end]].baseline = baseline;  // the break belongs to its line
    baseline -= line;
    begin = end + 1;
  }
  return out;
}

}  // namespace brenvale
