// Draws a text's effects under its glyphs, each pass over the whole text before the next, so
// no letter's effect covers its neighbour's face: the shadow, the glow, the extrusion's side
// face and the second outline, all silhouettes of the glyphs' distance fields as bent and
// stretched. The face and the first outline are drawn over them afterwards (paint_glyph).
#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/text/GlyphPainter.hpp"
#include "platform/engine/text/TextEffects.hpp"

namespace brenvale {

// One glyph of the text: its quad and its distance field.
struct EffectGlyph {
  GlyphQuad quad;
  const SdfGlyph* glyph;
};

// Texels outside a glyph's edge up to which its field tells distances: the spread less a
// texel, so nothing an effect draws reaches the field's border, where the distances stop.
inline constexpr float kFieldReach = 7;

// em: the text's em in local units (its laid-out size), world: local units to screen pixels.
void paint_text_effects(Renderer& renderer, const Mat4& world, float em,
                        const std::vector<EffectGlyph>& glyphs, const TextEffects& effects,
                        const GlyphStyle& style);

}  // namespace brenvale
