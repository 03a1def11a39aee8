// What the tree under a node draws, drawn into a vector document through cairo with the
// document's placing: a screen point p goes to ((p.x - area.x) * scale, height - (p.y - area.y) *
// scale), y down, on a page of the area's whole units at that scale. Panels are paths with
// their gradients and borders, pictures are embedded, the logo text's glyphs are their outlines
// traced through the quads they are drawn with; the text's effects are VectorTextEffects'.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/text/GlyphOutline.hpp"
#include "platform/engine/ui/CairoHandles.hpp"
#include "platform/engine/ui/TracedGlyph.hpp"

namespace brenvale {

class Component;
class FontAsset;
class ImageView;
class Node;
class RawImageView;
class RichTextLabel;
class Texture;
struct DrawnGlyph;
struct GlyphStyle;

class VectorSketch {
 public:
  // cr must outlive this object.
  VectorSketch(cairo_t* cr, Rect area, float scale);

  // Draws n (its own components too) and its active descendants, each clipped as drawn.
  void node(const Node& n);

 private:
  // A screen point in document units.
  Vec2 place(Vec3 screen) const;
  // The user space of local units of a matrix (local to screen); false when it is flat.
  bool enter_local(const Mat4& world);
  // Clips what follows to a screen rectangle.
  void clip_to(Rect screen);
  // What c draws, when it is a panel, a picture or the text.
  void component(const Component& c);
  // A panel or a sprite, as ImageView::draw draws it.
  void panel(const ImageView& v);
  // A picture, as RawImageView::draw draws it.
  void picture(const RawImageView& v);
  // The picture stretched over r (local units, y up, so its first row goes at the top).
  void textured(Rect r, const Texture& tex, Rect uv, Color tint, float radius,
                const std::optional<Color>& recolour);
  // The label's effects, then its glyphs filled with their quads' colours and outlined.
  void text(const RichTextLabel& label);
  // g's outline traced through its quad; nothing for a glyph without one.
  std::optional<TracedGlyph> traced(const DrawnGlyph& g, const Mat4& world);
  // A contour given in the quad's texture coordinates (u right, v down), mapped as the
  // rasteriser maps it: through the triangle bottom-left, top-left, top-right where
  // u + v <= 1, else through bottom-left, top-right, bottom-right. A piece that crosses the
  // diagonal is cut there, so each part is straight where it is drawn.
  void trace(const Vec2 (&k)[4], const std::vector<Vec2>& uv);
  // The quad's colours, bottom to top along it, times the material's face colour.
  void fill_glyph(const Vec2 (&k)[4], const Color (&colors)[4], Color face);
  // The outline band, centred on the edge: outline_width spreads of the distance field wide,
  // in the quad's texels as drawn; its corners round, as distances are.
  void stroke_glyph(const TracedGlyph& g, const GlyphStyle& style);
  // The font's outline of a glyph, read once a document.
  const GlyphOutline& outline_of(const FontAsset& font, std::uint32_t glyph_index);

  cairo_t* cr_;
  Rect area_;
  float scale_;
  float width_;
  float height_;
  std::map<std::pair<const FontAsset*, std::uint32_t>, GlyphOutline> outlines_;
};

}  // namespace brenvale
