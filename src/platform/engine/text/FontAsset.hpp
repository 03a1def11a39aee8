// A font file made ready for drawing: its FreeType face, HarfBuzz shaping (kerning on,
// ligatures off, one run at a time in its direction and script), signed-distance-field glyphs
// rendered once at a fixed sampling size and cached (in memory, and on disk when the library
// has a disk cache), its metrics, its one shared material and the fonts that stand in for
// characters it lacks. Glyphs asked for ahead (prefetch) are made on the library's workers.
// Sizes are in texels of the sampling size (one em is kSamplingSize texels). UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.hpp"
#include "platform/engine/text/GlyphOutline.hpp"
#include "platform/engine/text/Material.hpp"
#include "platform/engine/text/SdfGlyph.hpp"

namespace brenvale {

class FontAsset;
class GlyphDiskCache;
class GlyphWorkers;
using FontAssetPtr = std::shared_ptr<FontAsset>;

// A shaped character: its glyph and where it goes relative to the pen, in texels.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  float advance = 0;
  float x_offset = 0;
  float y_offset = 0;
  // False for a character whose glyph another one of its cluster draws (a lam-alef the font
  // joins even with ligatures off): it draws nothing and takes no room.
  bool own_glyph = true;
};

// How a run is shaped. Names may be empty: HarfBuzz then guesses from the text.
struct ShapingProperties {
  bool right_to_left = false;
  std::string script;    // ISO 15924, "Arab"
  std::string language;  // BCP 47, "ar"
};

// A shaped run: one entry per code point in logical order, and the order in which the code
// points stand along the line, left to right (reversed for a right-to-left run).
struct ShapedRun {
  std::vector<ShapedGlyph> glyphs;
  std::vector<std::size_t> visual_order;
};

// The outcome of loading a font file: the font (never null), or an error text.
using FontLoad = Result<FontAssetPtr>;

class FontAsset {
 public:
  static constexpr int kSamplingSize = 64;
  static constexpr int kSpread = 8;
  // Font files larger than this are refused: the largest families (CJK collections) are a
  // few tens of megabytes.
  static constexpr std::uintmax_t kMaxFileBytes = 128ull << 20;

  // Opens the font file at path, a regular file of at most kMaxFileBytes (a new asset each
  // call; FontLibrary shares them by path).
  // Glyphs are read from disk and stored there when a disk cache is given, and prefetched
  // glyphs are made on workers when they are given.
  static FontLoad load(const std::string& path, std::shared_ptr<GlyphDiskCache> disk = nullptr,
                       std::shared_ptr<GlyphWorkers> workers = nullptr);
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

  // The fonts that supply characters this one lacks, first choice first; fallback i draws
  // into material i + 1 of a label. Never holds the font itself.
  const std::vector<FontAssetPtr>& fallbacks() const;
  void set_fallbacks(std::vector<FontAssetPtr> fallbacks);

  // Characters whose glyphs damage() loads.
  static constexpr int kCheckedCharacters = 256;
  // Why the font cannot draw text, empty when it can: no character maps to a glyph, or the
  // outline of one of its first kCheckedCharacters characters does not load. A file that
  // opens can still be damaged inside; fonts a person brings are checked with this.
  std::string damage() const;

  bool has_character(char32_t c) const;
  // Shapes one run of code points (one direction, one script, no line break in it).
  ShapedRun shape(std::span<const char32_t> text, const ShapingProperties& run = {}) const;
  // The distance field of a glyph, rendered (or read from the disk cache) on first use; empty
  // when it has no outline. A prefetched glyph is taken as the worker left it (or waited for
  // while one is making it): the same texels either way.
  std::shared_ptr<const SdfGlyph> glyph(std::uint32_t glyph_index) const;
  // The glyph's outline in texels, in the frame of its distance field (vector exports).
  GlyphOutline outline(std::uint32_t glyph_index) const;
  // Has a worker make the glyph, so that glyph() finds it done; nothing without workers. An
  // urgent one goes before the others queued (it is about to be drawn).
  void prefetch(std::uint32_t glyph_index, bool urgent = false) const;
  // Glyphs made so far, here or on a worker.
  std::size_t cached_glyph_count() const;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace brenvale
