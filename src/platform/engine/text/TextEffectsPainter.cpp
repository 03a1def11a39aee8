// The effect passes: where each silhouette's edge lies, how far it reaches and where it goes.
#include "platform/engine/text/TextEffectsPainter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The offset of a distance in ems along an angle, in target pixels.
Vec2 along(float angle, float ems, float em_pixels) {
  const float length = ems * em_pixels;
  return {std::cos(angle * kDegrees) * length, std::sin(angle * kDegrees) * length};
}

// The text's em on the target, in pixels.
float em_pixels(const Renderer& renderer, const Mat4& world, float em) {
  const Mat4 placed = renderer.to_target(world);
  const Vec3 x = placed.multiply_vector({em, 0, 0});
  const Vec3 y = placed.multiply_vector({0, em, 0});
  return std::sqrt(std::hypot(x.x, x.y) * std::hypot(y.x, y.y));
}

void paint_all(Renderer& renderer, const Mat4& world, const std::vector<EffectGlyph>& glyphs,
               const GlyphSilhouette& s) {
  for (const EffectGlyph& g : glyphs) paint_silhouette(renderer, world, g.quad, *g.glyph, s);
}

}  // namespace

void paint_text_effects(Renderer& renderer, const Mat4& world, float em,
                        const std::vector<EffectGlyph>& glyphs, const TextEffects& effects,
                        const GlyphStyle& style) {
  if (!effects.any() || glyphs.empty()) return;
  const float spread = FontAsset::kSpread;
  // The drawn edge: the first outline's outer side when it shows, else the face's, which the
  // band (centred on the glyph's edge) insets by half its width.
  const float half_band = std::max(0.0f, style.outline_width) * spread * 0.5f;
  const float first = style.outline.a > 0 ? half_band : -half_band;
  const TextOutline2& o2 = effects.outline2;
  const float outer = std::min(kFieldReach, first + (o2.on ? o2.width * spread : 0));
  const float room = std::max(0.0f, kFieldReach - outer);
  const float em_px = em_pixels(renderer, world, em);
  if (const TextShadow& sh = effects.shadow; sh.on) {
    paint_all(renderer, world, glyphs,
              {.colour = sh.colour,
               .edge = outer,
               .ramp = sh.softness * 2 * room,
               .offset = along(sh.angle, sh.distance, em_px)});
  }
  if (const TextGlow& g = effects.glow; g.on && g.size * room > 0) {
    Color c = g.colour;
    c.a *= g.strength;
    paint_all(renderer, world, glyphs, {.colour = c, .edge = outer, .reach = g.size * room});
  }
  if (const TextExtrusion& x = effects.extrusion; x.on) {
    const GlyphSweep sweep{x.colour, TextExtrusion::kEndShade, outer,
                           along(x.angle, x.depth, em_px)};
    for (const EffectGlyph& g : glyphs) paint_sweep(renderer, world, g.quad, *g.glyph, sweep);
  }
  if (o2.on) paint_all(renderer, world, glyphs, {.colour = o2.colour, .edge = outer});
}

}  // namespace brenvale
