// Draws one SDF glyph quad as two triangles, filled row by row over the pixels they cover
// (the shared diagonal once) and trimmed to the glyph's ink: the fill takes the interpolated
// corner colours, the outline band the material's outline colour, and edges are smoothed
// over one screen pixel whatever the scale.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/text/Material.hpp"
#include "platform/engine/text/SdfGlyph.hpp"

namespace brenvale {

class Renderer;

// What a material says about how glyphs are filled and outlined.
struct GlyphStyle {
  Color face{1, 1, 1, 1};     // multiplies the corner colours
  Color outline{0, 0, 0, 0};  // the outline band's colour
  float outline_width = 0;    // band width in units of the spread, centred on the edge
  static GlyphStyle of(const Material& material);
};

// Texture coordinates of a glyph quad's corners (v down: image rows are stored top first).
inline constexpr Vec2 kGlyphQuadUvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

// A glyph quad in local units: corners, texture coordinates and colours in the label's
// order (bottom-left, top-left, top-right, bottom-right).
struct GlyphQuad {
  const Vec3* corners;
  const Vec2* uvs;
  const Color* colors;
};

// Draws the quad transformed by world (local units to screen pixels).
void paint_glyph(Renderer& renderer, const Mat4& world, const GlyphQuad& quad,
                 const SdfGlyph& glyph, const GlyphStyle& style);

// A glyph's silhouette in one colour, what the effects under the text are made of: covered
// where the field lies less than edge texels outside the glyph's edge, that edge smoothed over
// ramp texels (never less than a pixel); or, with a reach, a glow that fades from the edge to
// nothing over reach texels. edge plus reach (or half the ramp) must stay inside the field's
// spread, where its distances still tell.
struct GlyphSilhouette {
  Color colour{0, 0, 0, 1};
  float edge = 0;
  float ramp = 0;
  float reach = 0;
  Vec2 offset{0, 0};  // moves it on the target, in target pixels (x right, y up)
};

void paint_silhouette(Renderer& renderer, const Mat4& world, const GlyphQuad& quad,
                      const SdfGlyph& glyph, const GlyphSilhouette& silhouette);

// A glyph's silhouette swept along offset (target pixels, x right, y up), a solid of one colour
// shaded from colour where the glyph stands to end_shade of it at the sweep's end: the side
// face of an extrusion, in one pass over the pixels it covers.
struct GlyphSweep {
  Color colour{0, 0, 0, 1};
  float end_shade = 1;
  float edge = 0;  // texels outside the glyph's edge where the silhouette ends
  Vec2 offset{0, 0};
};

void paint_sweep(Renderer& renderer, const Mat4& world, const GlyphQuad& quad,
                 const SdfGlyph& glyph, const GlyphSweep& sweep);

}  // namespace brenvale
