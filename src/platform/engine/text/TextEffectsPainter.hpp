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

// Where the effects' silhouettes end, in texels outside the glyph's edge (the first outline's
// outer side, or the second's when it is on), and the room left beyond it for soft edges.
struct EffectEdges {
  float outer = 0;
  float room = 0;
  static EffectEdges of(const TextEffects& effects, const GlyphStyle& style);
  // The shadow's softened edge and the glow's fade, in texels.
  float shadow_ramp(const TextShadow& shadow) const { return shadow.softness * 2 * room; }
  float glow_reach(const TextGlow& glow) const { return glow.size * room; }
};

// The text's em on a target, in its pixels: placed maps local units to the target.
float em_on_target(const Mat4& placed, float em);
// The offset of a distance in ems along an angle, in target pixels (x right, y up).
Vec2 effect_offset(float angle, float ems, float em_pixels);

// Which of the effects that are on are painted (a vector exporter draws some as shapes).
struct EffectPasses {
  bool shadow = true, glow = true, extrusion = true, outline2 = true;
};

// em: the text's em in local units (its laid-out size), world: local units to screen pixels.
void paint_text_effects(Renderer& renderer, const Mat4& world, float em,
                        const std::vector<EffectGlyph>& glyphs, const TextEffects& effects,
                        const GlyphStyle& style, EffectPasses passes = {});

}  // namespace brenvale
