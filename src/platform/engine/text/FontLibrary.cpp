// Loading and sharing font assets by path.
#include "platform/engine/text/FontLibrary.hpp"

namespace brenvale {

FontLibrary& FontLibrary::shared() {
  static FontLibrary library;
  return library;
}

FontLoad FontLibrary::load(const std::string& path) {
  std::scoped_lock lock(mutex_);
  if (auto it = fonts_.find(path); it != fonts_.end()) return {it->second, {}};
  FontLoad loaded = FontAsset::load(path);
  if (!loaded.ok()) return loaded;
  if (path != kFallbackFontPath) {
    FontAssetPtr fallback;
    if (auto it = fonts_.find(kFallbackFontPath); it != fonts_.end()) {
      fallback = it->second;
    } else if (FontLoad f = FontAsset::load(kFallbackFontPath); f.ok()) {
      fallback = f.font;
      fonts_[kFallbackFontPath] = fallback;
    }
    loaded.font->set_fallback(std::move(fallback));
  }
  fonts_[path] = loaded.font;
  return loaded;
}

FontAssetPtr FontLibrary::default_font() {
  return load(kDefaultFontPath).font;
}

}  // namespace brenvale
