// Shaping runs of one font and placing lines in a rectangle.
#include "platform/engine/text/TextLayout.hpp"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace brenvale {

namespace {

int material_for(const FontAsset& font, char32_t c) {
  if (font.has_character(c)) return 0;
  const FontAssetPtr& fb = font.fallback();
  return fb && fb->has_character(c) ? 1 : 0;
}

const FontAsset& font_of(const ShapedText& text, int material) {
  return material == 1 ? *text.font->fallback() : *text.font;
}

// Shapes chars [begin, end) of one material and fills their entries.
void shape_run(ShapedText& out, const std::u32string& codes, std::size_t begin, std::size_t end) {
  const FontAsset& font = font_of(out, out.chars[begin].material);
  std::vector<ShapedGlyph> shaped =
      font.shape(std::span<const char32_t>(codes.data() + begin, end - begin));
  for (std::size_t i = begin; i < end; ++i) {
    ShapedChar& sc = out.chars[i];
    sc.shaped = shaped[i - begin];
    if (sc.line_break) {
      sc.shaped.advance = 0;
      continue;
    }
    if (is_invisible_character(sc.character)) continue;
    sc.glyph = font.glyph(sc.shaped.glyph);
    sc.visible = !sc.glyph->empty();
  }
}

}  // namespace

std::u32string decode_utf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
  int32_t length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

std::string encode_utf8(char32_t c) {
  std::uint8_t bytes[U8_MAX_LENGTH];
  int32_t n = 0;
  UBool error = false;
  U8_APPEND(bytes, n, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
  if (error) return "\uFFFD";
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

bool is_invisible_character(char32_t c) {
  auto u = static_cast<UChar32>(c);
  return u_isUWhiteSpace(u) || u_iscntrl(u) ||
         u_hasBinaryProperty(u, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

ShapedText shape_text(const FontAssetPtr& font, std::string_view utf8) {
  ShapedText out{font, {}};
  if (!font) return out;
  std::u32string codes = decode_utf8(utf8);
  out.chars.resize(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    out.chars[i].character = codes[i];
    out.chars[i].line_break = codes[i] == U'\n';
    out.chars[i].material = material_for(*font, codes[i]);
  }
  for (std::size_t begin = 0; begin < codes.size();) {
    std::size_t end = begin + 1;
    while (end < codes.size() && out.chars[end].material == out.chars[begin].material) ++end;
    shape_run(out, codes, begin, end);
    begin = end;
  }
  return out;
}

float widest_line(const ShapedText& text, float font_size) {
  const float s = font_size / FontAsset::kSamplingSize;
  float widest = 0, width = 0;
  for (const ShapedChar& c : text.chars) {
    if (c.line_break) {
      widest = std::max(widest, width);
      width = 0;
      continue;
    }
    width += c.shaped.advance * s;
  }
  return std::max(widest, width);
}

std::vector<PlacedChar> place_text(const ShapedText& text, float font_size, Rect box,
                                   LineAlign align) {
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
  for (std::size_t begin = 0; begin < out.size();) {
    std::size_t end = begin;
    float width = 0;
    for (; end < out.size() && !text.chars[end].line_break; ++end)
      width += text.chars[end].shaped.advance * s;
    float pen = box.x + (box.width - width) * shift;
    for (std::size_t i = begin; i < end; ++i) {
      const ShapedChar& c = text.chars[i];
      PlacedChar& p = out[i];
      p.baseline = baseline;
      if (c.visible) {
        float x0 = pen + (c.shaped.x_offset + c.glyph->left) * s;
        float x1 = x0 + c.glyph->width * s;
        float y1 = baseline + (c.shaped.y_offset + c.glyph->top) * s;
        float y0 = y1 - c.glyph->height * s;
        p.corners[0] = {x0, y0, 0};
        p.corners[1] = {x0, y1, 0};
        p.corners[2] = {x1, y1, 0};
        p.corners[3] = {x1, y0, 0};
      } else {
        for (Vec3& v : p.corners) v = {pen, baseline, 0};
      }
      pen += c.shaped.advance * s;
    }
    if (end < out.size()) out[end].baseline = baseline;  // the break belongs to its line
    baseline -= line;
    begin = end + 1;
  }
  return out;
}

}  // namespace brenvale
