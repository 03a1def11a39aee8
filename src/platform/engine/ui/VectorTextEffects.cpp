// The text's effects in vector documents through cairo.
#include "platform/engine/ui/VectorTextEffects.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Texture.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/text/GlyphPainter.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/text/TextEffectsPainter.hpp"
#include "platform/engine/ui/CairoPicture.hpp"

namespace brenvale {

namespace {

// The extrusion is laid as its silhouette at steps this far apart (document units), or as many
// as kMostExtrusionSteps when it is longer: a step that small cannot be told from the sweep.
constexpr float kExtrusionStep = 0.75f;
constexpr int kMostExtrusionSteps = 96;

}  // namespace

void VectorTextEffects::draw(const RichTextLabel& label, const std::vector<TracedGlyph>& glyphs,
                             const GlyphStyle& style, const Mat4& world) {
  const TextEffects& fx = label.effects();
  if (!fx.any() || glyphs.empty()) return;
  const EffectEdges edges = EffectEdges::of(fx, style);
  // The em size in document units, on which the effects' distances, given in ems, are based.
  const float em = em_on_target(world, label.laid_out_size()) * scale_;
  const float ramp = edges.shadow_ramp(fx.shadow);
  // The ramp is in texels and per_texel turns it into document units. One glyph with a ramp above
  // 1 unit is enough to make the shadow soft for the whole text, since a pass is drawn in one way
  // for all glyphs.
  const bool soft_shadow =
      std::any_of(glyphs.begin(), glyphs.end(), [&](auto& g) { return ramp * g.per_texel > 1; });
  const Vec2 shadow = document_offset(fx.shadow.angle, fx.shadow.distance, em);
  const Vec2 extrusion = document_offset(fx.extrusion.angle, fx.extrusion.depth, em);
  // By pass: on, and drawn as shapes.
  const bool on[4] = {fx.shadow.on, fx.glow.on && edges.glow_reach(fx.glow) > 0, fx.extrusion.on,
                      fx.outline2.on};
  const bool shapes[4] = {!soft_shadow && fx.shadow.colour.a >= 1, false,
                          fx.extrusion.colour.a >= 1, fx.outline2.colour.a >= 1};
  int first = 4, last = -1;
  // first and last enclose the passes that need pixels, and pictured takes in whatever is on
  // between them. With a glow and a translucent second outline they are 1 and 3, so an opaque
  // extrusion goes into the picture as well. When no pass needs pixels they stay 4 and -1, and
  // pictured is false throughout.
  for (int i = 0; i < 4; ++i)
    if (on[i] && !shapes[i]) first = std::min(first, i), last = i;
  auto pictured = [&](int i) { return on[i] && i >= first && i <= last; };
  if (on[0] && !pictured(0))
    for (const TracedGlyph& g : glyphs) grown(g, edges.outer, shadow, fx.shadow.colour);
  if (first <= last) {
    const EffectPasses passes{pictured(0), pictured(1), pictured(2), pictured(3)};
    faded(label, passes,
          reach_of(glyphs,
                   {pictured(0) ? shadow : Vec2{0, 0}, pictured(2) ? extrusion : Vec2{0, 0}}));
  }
  if (on[2] && !pictured(2))
    for (const TracedGlyph& g : glyphs) extrude(g, edges.outer, extrusion, fx.extrusion.colour);
  if (on[3] && !pictured(3))
    for (const TracedGlyph& g : glyphs) grown(g, edges.outer, {0, 0}, fx.outline2.colour);
}

Vec2 VectorTextEffects::document_offset(float angle, float ems, float em) {
  const Vec2 o = effect_offset(angle, ems, em);
  return {o.x, -o.y};
}

void VectorTextEffects::grown(const TracedGlyph& g, float edge, Vec2 offset, Color colour) {
  // The alpha is dropped, which holds only because draw sends this way just the colours with an
  // alpha of 1 or more.
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  silhouette(g, edge, offset);
}

void VectorTextEffects::extrude(const TracedGlyph& g, float edge, Vec2 offset, Color colour) {
  // An offset 10 units long takes ceil(10 / 0.75) = 14 steps. The lower limit of 1 keeps a zero
  // offset from dividing by zero below; beyond 72 units the upper limit applies and the steps lie
  // further apart.
  const int steps = std::clamp(static_cast<int>(std::ceil(offset.length() / kExtrusionStep)), 1,
                               kMostExtrusionSteps);
  // Counts down to 0 inclusive, so steps + 1 silhouettes are laid. The shade goes from kEndShade
  // at the far end to the full colour at the glyph.
  for (int i = steps; i >= 0; --i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float shade = 1 - (1 - TextExtrusion::kEndShade) * t;
    cairo_set_source_rgb(cr_, colour.r * shade, colour.g * shade, colour.b * shade);
    silhouette(g, edge, offset * t);
  }
}

void VectorTextEffects::silhouette(const TracedGlyph& g, float edge, Vec2 offset) {
  cairo_new_path(cr_);
  cairo_save(cr_);
  // Cairo transforms points as they are appended, so the path stays moved after the restore and
  // the context is back in plain document units.
  cairo_translate(cr_, offset.x, offset.y);
  cairo_append_path(cr_, g.path.get());
  cairo_restore(cr_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  // Without any growth, or with a NaN one, the fill alone is the silhouette.
  if (!(edge * g.per_texel > 0)) return cairo_fill(cr_);
  cairo_fill_preserve(cr_);
  cairo_set_line_width(cr_, 2 * edge * g.per_texel);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
}

PixelBounds VectorTextEffects::reach_of(const std::vector<TracedGlyph>& glyphs,
                                        std::pair<Vec2, Vec2> moves) const {
  // The box starts inside out, lowest at the page's far corner and highest at 0, so the first
  // points set it.
  float x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  for (const TracedGlyph& g : glyphs)
    for (Vec2 p : g.k)
      for (Vec2 q : {p, p + moves.first, p + moves.second}) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
      }
  // The box gets a margin of one unit on each side and is then held to the page.
  auto whole = [](float v, float most) { return static_cast<int>(std::clamp(v, 0.0f, most)); };
  return {whole(std::floor(x0) - 1, width_), whole(std::floor(y0) - 1, height_),
          whole(std::ceil(x1) + 1, width_), whole(std::ceil(y1) + 1, height_)};
}

void VectorTextEffects::faded(const RichTextLabel& label, const EffectPasses& passes,
                              PixelBounds part) {
  if (part.empty()) return;
  Renderer picture;
  // One pixel for each document unit, as the view below uses the document's own scale; the picture
  // can therefore be placed without scaling.
  picture.resize(part.x1 - part.x0, part.y1 - part.y0);
  picture.set_keeps_alpha(true);
  // The screen point at the part's bottom-left corner.
  picture.set_view({area_.x + static_cast<float>(part.x0) / scale_,
                    area_.y + (height_ - static_cast<float>(part.y1)) / scale_},
                   scale_);
  picture.clear();
  label.paint_effects(picture, passes);
  // Only the pixels that were painted are embedded, and nothing at all when the passes left none.
  const PixelBounds box = CairoPicture::covered(picture.target());
  if (box.empty()) return;
  SurfacePtr image = CairoPicture::of(picture.target(), box, {1, 1, 1, 1}, std::nullopt);
  if (!image) return;
  // box is relative to the rendered part, so both corners add up to the place on the page.
  cairo_set_source_surface(cr_, image.get(), part.x0 + box.x0, part.y0 + box.y0);
  cairo_paint(cr_);
}

}  // namespace brenvale
