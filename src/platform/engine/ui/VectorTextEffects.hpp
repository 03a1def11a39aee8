// The logo text's effects in a vector document, under its glyphs, each pass over the whole text
// in the picture's order: the shadow, the glow, the extrusion, the second outline. Hard edges of
// one opaque colour are shapes, the traced path grown by a round-joined stroke as wide as the
// picture's silhouette reaches. What fades (the glow, a shadow softened over more than a unit)
// has no shape, nor has a translucent effect, whose fill and stroke would overlap (the SVG
// surface leaks the groups that would join them): those passes, and any between them to keep
// the order, are the picture's own pixels at the document's scale.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/render/PixelBounds.hpp"
#include "platform/engine/ui/CairoHandles.hpp"
#include "platform/engine/ui/TracedGlyph.hpp"

namespace brenvale {

class RichTextLabel;
struct EffectPasses;
struct GlyphStyle;

class VectorTextEffects {
 public:
  // cr draws on a page of width x height units with the document's placing: a screen point p
  // goes to ((p.x - area.x) * scale, height - (p.y - area.y) * scale), y down.
  VectorTextEffects(cairo_t* cr, Rect area, float scale, float width, float height)
      : cr_(cr), area_(area), scale_(scale), width_(width), height_(height) {}

  // The label's effects under glyphs, its traced glyphs; world: the label's local-to-screen
  // matrix.
  void draw(const RichTextLabel& label, const std::vector<TracedGlyph>& glyphs,
            const GlyphStyle& style, const Mat4& world);

 private:
  // An effect's offset in document units (y down).
  static Vec2 document_offset(float angle, float ems, float em);
  // The glyph's silhouette grown by edge texels, moved by offset, in one opaque colour.
  void grown(const TracedGlyph& g, float edge, Vec2 offset, Color colour);
  // The extrusion's side face: the glyph's silhouette laid at steps along the sweep from its far
  // end to the glyph, each shaded as the picture shades the sweep there, nearer steps over
  // farther ones; of one opaque colour.
  void extrude(const TracedGlyph& g, float edge, Vec2 offset, Color colour);
  // Fills the glyph's outline moved by offset and, edge texels outside it, strokes it in the
  // current source.
  void silhouette(const TracedGlyph& g, float edge, Vec2 offset);
  // The document units (whole ones, within the page) that the glyphs' quads cover where they
  // stand and moved by each offset: all an effect can reach, since the fields end with the
  // quads (a sweep's box is the box of its two ends).
  PixelBounds reach_of(const std::vector<TracedGlyph>& glyphs, std::pair<Vec2, Vec2> moves) const;
  // The passes of the label's effects that fade, as the off-screen picture paints them at the
  // document's scale over part of the page, embedded as a picture of what they cover there.
  void faded(const RichTextLabel& label, const EffectPasses& passes, PixelBounds part);

  cairo_t* cr_;
  Rect area_;
  float scale_;
  float width_;
  float height_;
};

}  // namespace brenvale
