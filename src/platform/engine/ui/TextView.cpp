// Text views' text and dump; drawing goes through the glyph painter.
#include "platform/engine/ui/TextView.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/GlyphPainter.hpp"

namespace brenvale {

namespace {
// Draws a string by shaping it, choosing a size and painting its glyphs one by one. On each draw,
// drawn_size may shrink a text that is too wide, and drawn_in then cuts its middle if it still
// does not fit and eliding is on. The shaped and the cut text are kept in mutable fields between
// draws, and set_text and set_font clear both.
constexpr float kFitSlack = 0.01f;
}  // namespace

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
  // Must go with the old text, since shaped_in compares only the font and would keep returning the
  // old shape.
  shaped_.reset();
  elided_.reset();
  prefetch_glyphs(font_in_use(), text_);
  changed();
}

void TextView::set_font(std::shared_ptr<FontAsset> font) {
  if (font == font_) return;
  font_ = std::move(font);
  shaped_.reset();
  elided_.reset();
  if (!text_.empty()) prefetch_glyphs(font_in_use(), text_);
  changed();
}

std::shared_ptr<FontAsset> TextView::font_in_use() const {
  if (font_) return font_;
  Engine* e = engine();
  return e ? e->fonts().default_font() : nullptr;
}

const ShapedText& TextView::shaped_in(const FontAssetPtr& font) const {
  // The default font can change without a call to set_font, so the cached shape is also checked
  // against the font asked for.
  if (!shaped_ || shaped_->font != font) shaped_ = shape_text(font, text_);
  return *shaped_;
}

float TextView::drawn_size(const ShapedText& whole) const {
  const float natural = widest_line(whole, font_size_);
  const float width = rect().rect().width;
  if (smallest_scale_ >= 1 || natural <= width || natural <= 0) return font_size_;
  // At size 28, a text 200 wide in a view 100 wide shrinks to 14 if the smallest scale is 0.4, but
  // only to 16.8 if it is 0.6, which leaves it too wide.
  return font_size_ * std::max(smallest_scale_, width / natural);
}

const ShapedText& TextView::drawn_in(const FontAssetPtr& font, float size) const {
  const ShapedText& whole = shaped_in(font);
  const float width = rect().rect().width;
  // The slack absorbs the rounding of a size shrunk to fit exactly.
  if (!elide_ || widest_line(whole, size) <= width + kFitSlack) return whole;
  const Vec2 wanted{width, size};
  // A cut fits one width and size only, so resizing the view or changing the font size makes a new
  // one.
  if (!elided_ || elided_->font != font || elided_for_ != wanted) {
    elided_ = shape_text(font, elide_middle(whole, size, width));
    elided_for_ = wanted;
  }
  return *elided_;
}

void TextView::set_elides(bool on) {
  // No cache needs clearing, as drawn_in tests the flag on each call.
  set_drawn(elide_, on);
}

void TextView::set_smallest_scale(float scale) {
  set_drawn(smallest_scale_, scale);
}

void TextView::set_font_size(float size) {
  set_drawn(font_size_, size);
}

void TextView::set_color(Color c) {
  set_drawn(color_, c);
}

void TextView::set_align(TextAlign align) {
  set_drawn(align_, align);
}

void TextView::draw(Renderer& renderer) const {
  if (text_.empty() || color_.a <= 0) return;
  FontAssetPtr f = font_in_use();
  if (!f) return;
  const float size = drawn_size(shaped_in(f));
  const ShapedText& shaped = drawn_in(f, size);
  std::vector<PlacedChar> placed = place_text(shaped, size, rect().rect(), line_align(align_));
  const Mat4 world = rect().world_matrix();
  const Color colors[4] = {color_, color_, color_, color_};
  const GlyphStyle plain;  // no outline
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // The placed characters and the shaped ones share an index, so an invisible one is skipped
    // here without shifting the rest.
    if (!shaped.chars[i].visible) continue;
    GlyphQuad quad{placed[i].corners, kGlyphQuadUvs, colors};
    paint_glyph(renderer, world, quad, *shaped.chars[i].glyph, plain);
  }
}

void TextView::dump(nlohmann::json& out) const {
  out["text"] = text_;
  out["font_size"] = font_size_;
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
}

}  // namespace brenvale
