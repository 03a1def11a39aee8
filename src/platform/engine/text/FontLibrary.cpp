// Loading and sharing font assets by path, and the engine's library (made here: the engine's
// core knows fonts only by name).
#include "platform/engine/text/FontLibrary.hpp"

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

FontLibrary& Engine::fonts() {
  if (!fonts_) fonts_ = std::make_shared<FontLibrary>();
  return *fonts_;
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
