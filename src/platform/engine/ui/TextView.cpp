// Text views' text and dump; drawing goes through the glyph painter.
#include "platform/engine/ui/TextView.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/GlyphPainter.hpp"
#include "platform/engine/text/TextLayout.hpp"

namespace brenvale {

namespace {

LineAlign line_align(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return LineAlign::Left;
    case TextAlign::Center:
      return LineAlign::Center;
    case TextAlign::Right:
      return LineAlign::Right;
  }
  return LineAlign::Center;
}

}  // namespace

void TextView::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void TextView::draw(Renderer& renderer) const {
  if (text_.empty() || color.a <= 0) return;
  FontAssetPtr f = font ? font : FontLibrary::shared().default_font();
  if (!f) return;
  ShapedText shaped = shape_text(f, text_);
  std::vector<PlacedChar> placed = place_text(shaped, font_size, rect().rect(), line_align(align));
  const Mat4 world = rect().world_matrix();
  const Color colors[4] = {color, color, color, color};
  const GlyphStyle plain;  // no outline
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (!shaped.chars[i].visible) continue;
    GlyphQuad quad{placed[i].corners, kGlyphQuadUvs, colors};
    paint_glyph(renderer, world, quad, *shaped.chars[i].glyph, plain);
  }
}

void TextView::dump(nlohmann::json& out) const {
  out["text"] = text_;
  out["font_size"] = font_size;
  out["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace brenvale
