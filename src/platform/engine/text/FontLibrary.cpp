// Loading and sharing font assets by path, and the engine's library (made here: the engine's
// core knows fonts only by name).
#include "platform/engine/text/FontLibrary.hpp"

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/GlyphDiskCache.hpp"
#include "platform/engine/text/GlyphWorkers.hpp"

namespace brenvale {

FontLibrary& Engine::fonts() {
  if (fonts_) return *fonts_;
  std::shared_ptr<GlyphDiskCache> disk;
  if (!options_.cache_dir.empty())
    disk = std::make_shared<GlyphDiskCache>(std::filesystem::path(options_.cache_dir), &log_);
  fonts_ = std::make_shared<FontLibrary>(std::move(disk));
  return *fonts_;
}

FontLibrary::FontLibrary(std::shared_ptr<GlyphDiskCache> disk)
    : disk_(std::move(disk)), workers_(std::make_shared<GlyphWorkers>()) {}

// The engine's log goes with the engine, just after its library; fonts held elsewhere live on.
// No worker runs past this, so none writes to that log either.
FontLibrary::~FontLibrary() {
  workers_->stop();
  if (disk_) disk_->detach_log();
}

FontLoad FontLibrary::load(const std::string& path) {
  std::scoped_lock lock(mutex_);
  const std::vector<FontAssetPtr>& chain = chain_locked();
  if (auto it = fonts_.find(path); it != fonts_.end()) return it->second;
  FontLoad loaded = FontAsset::load(path, disk_, workers_);
  if (!loaded.ok()) return loaded;
  (*loaded)->set_fallbacks(chain);
  fonts_[path] = *loaded;
  return loaded;
}

FontLoad FontLibrary::load_family(std::span<const std::string> files) {
  if (files.empty()) return Failure{"no font file"};
  FontLoad face = load(files.front());
  if (!face.ok()) return face;
  std::vector<FontAssetPtr> fallbacks;
  for (const std::string& file : files.subspan(1))
    if (FontLoad subset = load(file); subset.ok()) fallbacks.push_back(*subset);
  std::scoped_lock lock(mutex_);
  const std::vector<FontAssetPtr>& chain = chain_locked();
  fallbacks.insert(fallbacks.end(), chain.begin(), chain.end());
  (*face)->set_fallbacks(std::move(fallbacks));
  return face;
}

// Opens the chain once. Each of its fonts falls back only on those after it, so no two
// assets hold each other.
const std::vector<FontAssetPtr>& FontLibrary::chain_locked() {
  if (chain_opened_) return chain_;
  chain_opened_ = true;
  for (const char* path : kFallbackChain) {
    FontLoad f = FontAsset::load(path, disk_, workers_);
    if (!f.ok()) continue;
    fonts_[path] = *f;
    chain_.push_back(*f);
  }
  for (std::size_t i = 0; i < chain_.size(); ++i)
    chain_[i]->set_fallbacks({chain_.begin() + static_cast<std::ptrdiff_t>(i) + 1, chain_.end()});
  return chain_;
}

FontAssetPtr FontLibrary::default_font() {
  return load(kDefaultFontPath).value_or(nullptr);
}

}  // namespace brenvale
