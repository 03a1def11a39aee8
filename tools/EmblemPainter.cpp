// The emblem's layers, back to front: halo, badge, inner ring, glow spot, sheen, then the
// mascot, or the glyph glow and the glyph; accents last.
#include "tools/EmblemPainter.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/ui/RawImageView.hpp"
#include "tools/DesignKit.hpp"

namespace brenvale::tools {

namespace {

// The badge's size and corner radius by shape; a diamond is a square turned 45 degrees.
struct BadgeGeometry {
  float size;
  float radius;
  float angle;
};

BadgeGeometry geometry(BadgeShape shape) {
  switch (shape) {
    case BadgeShape::Circle:
    case BadgeShape::None:
      return {400, 200, 0};
    case BadgeShape::Rounded:
      return {376, 84, 0};
    case BadgeShape::Diamond:
      return {296, 48, 45};
  }
  return {400, 200, 0};
}

// Many faint layers, so the halo and the glow spot fade without visible steps.
constexpr int kHaloLayers = 12;
constexpr float kHaloStep = 6;
constexpr float kHaloAlpha = 0.03f;
constexpr float kRimWidth = 14;
constexpr int kGlowSpotLayers = 12;
constexpr float kGlowSpotLargest = 300;
constexpr float kGlowSpotStep = 14;
constexpr float kGlowSpotAlpha = 0.035f;
// Outline widths of the glow layers, widest first (in the font's spread; below 1.7 the band
// stays inside the distance field, past it the glyph's square would show).
constexpr float kGlowWidths[] = {1.6f, 1.1f, 0.6f};
constexpr float kGlowAlpha = 0.2f;
constexpr float kOutlineWidth = 0.5f;
constexpr float kAccentSize = 34;
constexpr float kAccentRadius = 150;

Node& centred_group(Node& parent, const char* name, float angle) {
  Node& node = parent.create_child(name);
  node.rect().place({0.5f, 0.5f}, {0, 0}, {EmblemPainter::kSize, EmblemPainter::kSize});
  node.rect().set_local_euler({0, 0, angle});
  return node;
}

void set_material(const FontAssetPtr& font, Color outline, float width) {
  font->material()->set_color("_FaceColor", {1, 1, 1, 1});
  font->material()->set_color("_OutlineColor", outline);
  font->material()->set_float("_OutlineWidth", width);
}

}  // namespace

std::string EmblemPainter::load() {
  FontLoad face = FontAsset::load(kIconFontPath);
  if (!face.ok()) return face.error();
  face_ = *face;
  for (auto& layer : glow_) {
    FontLoad glow = FontAsset::load(kIconFontPath);
    if (!glow.ok()) return glow.error();
    layer = *glow;
  }
  return "";
}

void EmblemPainter::build(Node& parent, const EmblemStyle& style, const TexturePtr& mascot) const {
  Node& emblem = centred_group(parent, "Emblem", 0);
  const bool badge = style.shape != BadgeShape::None;
  if (badge) {
    add_halo(emblem, style);
    add_badge(emblem, style);
  }
  if (mascot)
    add_mascot(emblem, mascot);
  else
    add_glyph(emblem, style);
  if (badge) add_accents(emblem, style);
}

void EmblemPainter::add_mascot(Node& parent, const TexturePtr& mascot) {
  Node& layer = centred_group(parent, "Mascot", 0);
  auto& view = layer.add_component<RawImageView>();
  view.set_texture(mascot);
  view.raycast_target = false;
}

void EmblemPainter::add_halo(Node& parent, const EmblemStyle& style) const {
  BadgeGeometry g = geometry(style.shape);
  Color glow = with_alpha(style.glow, kHaloAlpha);
  for (int k = kHaloLayers; k >= 1; --k) {
    float grow = kHaloStep * k;
    add_panel(parent, {0, 0}, {g.size + grow, g.size + grow},
              {glow, glow, g.radius + grow * 0.5f, 0, {}, g.angle});
  }
}

void EmblemPainter::add_badge(Node& parent, const EmblemStyle& style) const {
  BadgeGeometry g = geometry(style.shape);
  add_panel(parent, {0, 0}, {g.size, g.size},
            {style.badge_top, style.badge_bottom, g.radius, kRimWidth, style.rim, g.angle});
  float inset = 2.8f * kRimWidth;
  add_ring(parent, {g.size - inset, g.size - inset}, g.radius - inset * 0.5f, 4,
           with_alpha(style.rim, 0.55f), g.angle);
  Color spot = with_alpha(style.glow, kGlowSpotAlpha);
  for (int k = 0; k < kGlowSpotLayers; ++k) {
    float size = kGlowSpotLargest - kGlowSpotStep * k;
    add_panel(parent, {0, 0}, {size, size}, {spot, spot, size / 2});
  }
  // The sheen lies in the badge's own frame, so a diamond's is turned with it.
  Node& sheen = centred_group(parent, "Sheen", g.angle);
  add_panel(sheen, {0, 0.22f * g.size}, {0.75f * g.size, 0.42f * g.size},
            {{1, 1, 1, 0.22f}, {1, 1, 1, 0}, 0.21f * g.size});
}

void EmblemPainter::add_glyph(Node& parent, const EmblemStyle& style) const {
  Node& group = centred_group(parent, "Glyph", style.tilt);
  const bool accented = style.accent != 0 && style.accents > 0;
  group.rect().set_anchored_position({0, accented ? kAccentLift : 0});
  const float size = style.glyph_size * (accented ? kAccentShrink : 1);
  const std::string text = utf8(style.glyph);
  Color glow = with_alpha(style.glow, kGlowAlpha);
  for (int i = 0; i < kGlowLayers; ++i) {
    set_material(glow_[i], glow, kGlowWidths[i]);
    add_label(group, {0, 0}, glow_[i], text, size, ColorGradient::solid(glow));
  }
  set_material(face_, style.outline, kOutlineWidth);
  add_label(group, {0, 0}, face_, text, size,
            ColorGradient::vertical(style.glyph_top, style.glyph_bottom));
}

void EmblemPainter::add_accents(Node& parent, const EmblemStyle& style) const {
  if (style.accent == 0 || style.accents <= 0) return;
  const std::string text = utf8(style.accent);
  // An arc below the glyph, centred on straight down, 20 degrees between accents.
  constexpr float kStep = 20 * std::numbers::pi_v<float> / 180;
  float first = -std::numbers::pi_v<float> / 2 - kStep * (style.accents - 1) * 0.5f;
  for (int i = 0; i < style.accents; ++i) {
    float a = first + kStep * i;
    add_label(parent, {kAccentRadius * std::cos(a), kAccentRadius * std::sin(a)}, face_, text,
              kAccentSize, ColorGradient::vertical(style.glyph_top, style.rim));
  }
}

}  // namespace brenvale::tools
