// The effect passes: where each silhouette's edge lies, how far it reaches and where it goes.
#include "platform/engine/text/TextEffectsPainter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

void paint_all(Renderer& renderer, const Mat4& world, const std::vector<EffectGlyph>& glyphs,
               const GlyphSilhouette& s) {
  for (const EffectGlyph& g : glyphs) paint_silhouette(renderer, world, g.quad, *g.glyph, s);
}

}  // namespace

EffectEdges EffectEdges::of(const TextEffects& effects, const GlyphStyle& style) {
  const float spread = FontAsset::kSpread;
  // The drawn edge: the first outline's outer side when it shows, else the face's, which the
  // band (centred on the glyph's edge) insets by half its width.
  const float half_band = std::max(0.0f, style.outline_width) * spread * 0.5f;
  const float first = style.outline.a > 0 ? half_band : -half_band;
  const TextOutline2& o2 = effects.outline2;
  const float outer = std::min(kFieldReach, first + (o2.on ? o2.width * spread : 0));
  return {outer, std::max(0.0f, kFieldReach - outer)};
}

float em_on_target(const Mat4& placed, float em) {
  const Vec3 x = placed.multiply_vector({em, 0, 0});
  const Vec3 y = placed.multiply_vector({0, em, 0});
  return std::sqrt(std::hypot(x.x, x.y) * std::hypot(y.x, y.y));
}

Vec2 effect_offset(float angle, float ems, float em_pixels) {
  const float length = ems * em_pixels;
  return {std::cos(angle * kDegrees) * length, std::sin(angle * kDegrees) * length};
}

void paint_text_effects(Renderer& renderer, const Mat4& world, float em,
                        const std::vector<EffectGlyph>& glyphs, const TextEffects& effects,
                        const GlyphStyle& style, EffectPasses passes) {
  if (!effects.any() || glyphs.empty()) return;
  const EffectEdges edges = EffectEdges::of(effects, style);
  const float outer = edges.outer;
  const float em_px = em_on_target(renderer.to_target(world), em);
  if (const TextShadow& sh = effects.shadow; sh.on && passes.shadow) {
    paint_all(renderer, world, glyphs,
              {.colour = sh.colour,
               .edge = outer,
               .ramp = edges.shadow_ramp(sh),
               .offset = effect_offset(sh.angle, sh.distance, em_px)});
  }
  if (const TextGlow& g = effects.glow; g.on && passes.glow && edges.glow_reach(g) > 0) {
    Color c = g.colour;
    c.a *= g.strength;
    paint_all(renderer, world, glyphs, {.colour = c, .edge = outer, .reach = edges.glow_reach(g)});
  }
  if (const TextExtrusion& x = effects.extrusion; x.on && passes.extrusion) {
    const GlyphSweep sweep{x.colour, TextExtrusion::kEndShade, outer,
                           effect_offset(x.angle, x.depth, em_px)};
    for (const EffectGlyph& g : glyphs) paint_sweep(renderer, world, g.quad, *g.glyph, sweep);
  }
  if (effects.outline2.on && passes.outline2)
    paint_all(renderer, world, glyphs, {.colour = effects.outline2.colour, .edge = outer});
}

}  // namespace brenvale
