// Builds an emblem as nodes of our engine: a halo of translucent layers, a gradient badge
// with a rim, an inner ring and a sheen, and over them a mascot picture (MascotPainter) or a
// Font Awesome glyph with a gradient, an outline and a glow of wide translucent outlines. The
// emblem is 512 design units square.
#pragma once

#include <array>
#include <string>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/FontAsset.hpp"
#include "tools/EmblemStyle.hpp"

namespace brenvale::tools {

class EmblemPainter {
 public:
  static constexpr const char* kIconFontPath =
      "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
  static constexpr float kSize = 512;

  // Opens the icon font; an error text when it cannot.
  std::string load();

  // Adds the emblem under parent, centred in it: with a mascot layer (the emblem's square),
  // that instead of the glyph; a shape of None draws no halo, badge or accents. The glyph
  // materials are set for this emblem, so build one emblem per drawn picture.
  void build(Node& parent, const EmblemStyle& style, const TexturePtr& mascot = nullptr) const;

 private:
  static constexpr int kGlowLayers = 3;

  void add_halo(Node& parent, const EmblemStyle& style) const;
  void add_badge(Node& parent, const EmblemStyle& style) const;
  void add_glyph(Node& parent, const EmblemStyle& style) const;
  static void add_mascot(Node& parent, const TexturePtr& mascot);
  void add_accents(Node& parent, const EmblemStyle& style) const;

  FontAssetPtr face_;
  // The glow layers draw the same glyph with other outlines: each needs its own material,
  // and a font asset has exactly one.
  std::array<FontAssetPtr, kGlowLayers> glow_;
};

}  // namespace brenvale::tools
