// A text view: a plain string drawn in a font at a size and colour, aligned in its
// rectangle. Without a font it uses the engine's default font.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/TextLayout.hpp"

namespace brenvale {

class FontAsset;

enum class TextAlign { Left, Center, Right };

class TextView : public Cloneable<TextView> {
 public:
  const std::string& text() const { return text_; }
  // Setting the text or the font also starts the making of its glyphs on the font's workers.
  void set_text(std::string text);
  const std::shared_ptr<FontAsset>& font() const { return font_; }
  void set_font(std::shared_ptr<FontAsset> font);
  float font_size() const { return font_size_; }
  void set_font_size(float size);
  Color color() const { return color_; }
  void set_color(Color c);
  TextAlign align() const { return align_; }
  void set_align(TextAlign align);
  // On: a text wider than the view is drawn cut in the middle, with "…" for what is left out
  // (elide_middle); text() stays whole. For one line of text.
  bool elides() const { return elide_; }
  void set_elides(bool on);
  // Below 1: a text wider than the view is first drawn smaller, down to this share of the
  // font size, and cut only if it is still too wide. A name in a small tile stays whole.
  float smallest_scale() const { return smallest_scale_; }
  void set_smallest_scale(float scale);

  void draw(Renderer& renderer) const override;
  std::string type_name() const override { return "TextView"; }
  void dump(nlohmann::json& out) const override;

 private:
  // The font drawn with: the view's, else the engine's default.
  std::shared_ptr<FontAsset> font_in_use() const;
  // The text shaped in font, kept while neither changes: each frame measures the view, and
  // shaping is most of its cost.
  const ShapedText& shaped_in(const std::shared_ptr<FontAsset>& font) const;
  // The size drawn at: the font size, or smaller down to smallest_scale while too wide.
  float drawn_size(const ShapedText& whole) const;
  // What is drawn at size: the text shaped, or cut to the view's width when it elides and is
  // wider.
  const ShapedText& drawn_in(const std::shared_ptr<FontAsset>& font, float size) const;

  std::string text_;
  std::shared_ptr<FontAsset> font_;
  float font_size_ = 28;
  Color color_{1, 1, 1, 1};
  TextAlign align_ = TextAlign::Center;
  bool elide_ = false;
  float smallest_scale_ = 1;
  mutable std::optional<ShapedText> shaped_;
  // The cut text, with the width and size it was cut for.
  mutable std::optional<ShapedText> elided_;
  mutable Vec2 elided_for_{-1, -1};
};

}  // namespace brenvale
