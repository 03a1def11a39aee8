// Font assets shared by path: one file gives one asset (and so one shared material), with a
// chain of Debian's fonts as the fallbacks of every font, so that a typed character finds a
// glyph: DejaVu Sans first, then wider coverage (Indic, CJK, symbols and emoji in outline, and
// Unifont last for anything else). Each engine owns one (`engine.fonts()`), so a second engine
// (an off-screen render) never shares a material with the window's. Its fonts share one set of
// glyph workers, stopped when the library goes: fonts held on elsewhere then make every glyph
// on the UI thread.
#pragma once

#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class FontLibrary {
 public:
  static constexpr const char* kFallbackFontPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultFontPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // The fallback chain in order of choice (fonts-dejavu-core, fonts-freefont-ttf,
  // fonts-droid-fallback, fonts-symbola, fonts-unifont). A file that is missing is skipped.
  static constexpr const char* kFallbackChain[] = {
      kFallbackFontPath,
      "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
      "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
      "/usr/share/fonts/opentype/unifont/unifont.otf",
      "/usr/share/fonts/opentype/unifont/unifont_upper.otf",
  };

  // Fonts keep their glyphs on disk too when disk is given (the engine's cache folder).
  explicit FontLibrary(std::shared_ptr<GlyphDiskCache> disk = nullptr);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The asset of the font file at path, opened on first use with the chain as its fallbacks
  // (a font of the chain falls back on those after it); an error text when it fails.
  FontLoad load(const std::string& path);
  // A family split by script into files, as web fonts ship (latin, then latin-ext ...): the
  // asset of the first file, with the others' fonts before the chain among its fallbacks, so
  // a character it lacks comes from its own family first. A further file that cannot be opened
  // is left out; the first one's failure is the answer.
  FontLoad load_family(std::span<const std::string> files);
  // The font of views that name none (DejaVu Sans Bold); empty when it cannot be opened.
  FontAssetPtr default_font();

 private:
  const std::vector<FontAssetPtr>& chain_locked();

  std::shared_ptr<GlyphDiskCache> disk_;
  std::shared_ptr<GlyphWorkers> workers_;
  std::mutex mutex_;
  std::map<std::string, FontAssetPtr> fonts_;
  std::vector<FontAssetPtr> chain_;
  bool chain_opened_ = false;
};

}  // namespace brenvale
