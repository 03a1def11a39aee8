// A font file made ready for drawing: its FreeType face, HarfBuzz shaping (kerning on,
// ligatures off, so every character keeps a glyph of its own), signed-distance-field glyphs
// rendered once at a fixed sampling size and cached, its metrics and its one shared material.
// Sizes are in texels of the sampling size (one em is kSamplingSize texels). UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/text/Material.hpp"
#include "platform/engine/text/SdfGlyph.hpp"

namespace brenvale {

class FontAsset;
using FontAssetPtr = std::shared_ptr<FontAsset>;

// A shaped character: its glyph and where it goes relative to the pen, in texels.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  float advance = 0;
  float x_offset = 0;
  float y_offset = 0;
};

// The outcome of loading a font file: the font, or an error text.
struct FontLoad {
  FontAssetPtr font;
  std::string error;
  bool ok() const { return font != nullptr; }
};

class FontAsset {
 public:
  static constexpr int kSamplingSize = 64;
  static constexpr int kSpread = 8;

  // Opens the font file at path (a new asset each call; FontLibrary shares them by path).
  static FontLoad load(const std::string& path);
  ~FontAsset();
  struct Impl;
  // Made by load() only (the key is private).
  class Key {
    friend class FontAsset;
    Key() = default;
  };
  FontAsset(Key, std::unique_ptr<Impl> impl);
  FontAsset(const FontAsset&) = delete;
  FontAsset& operator=(const FontAsset&) = delete;

  const std::string& path() const;
  // Family and style, as the file names them ("Lobster Two Bold Italic").
  const std::string& name() const;
  // Height of the ascender above the baseline (texels).
  float ascender() const;
  // Depth of the descender, negative below the baseline (texels).
  float descender() const;
  // Distance between two baselines (texels).
  float line_height() const;

  // The material every label of this font draws with.
  const MaterialPtr& material() const;

  // The font that supplies characters this one lacks (may be empty).
  const FontAssetPtr& fallback() const;
  void set_fallback(FontAssetPtr fallback);

  bool has_character(char32_t c) const;
  // Shapes one run of code points left to right; exactly one result per code point.
  std::vector<ShapedGlyph> shape(std::span<const char32_t> text) const;
  // The distance field of a glyph, rendered on first use; empty when it has no outline.
  std::shared_ptr<const SdfGlyph> glyph(std::uint32_t glyph_index) const;
  std::size_t cached_glyph_count() const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace brenvale
