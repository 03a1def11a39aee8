// Font assets shared by path: one file gives one asset (and so one shared material), with
// DejaVu Sans as the fallback of every font. Each engine owns one (`engine.fonts()`), so a
// second engine (an off-screen render) never shares a material with the window's.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class FontLibrary {
 public:
  static constexpr const char* kFallbackFontPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultFontPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  // The asset of the font file at path, opened on first use; an error text when it fails.
  FontLoad load(const std::string& path);
  // The font of views that name none (DejaVu Sans Bold); empty when it cannot be opened.
  FontAssetPtr default_font();

 private:
  std::mutex mutex_;
  std::map<std::string, FontAssetPtr> fonts_;
};

}  // namespace brenvale
