// Glyph distance fields kept on disk between runs, so a start-up reads them instead of
// rendering them again. One file per glyph, named by font path, sampling size and glyph; its
// header repeats the whole key (path, file size and modification time, sampling size, spread,
// glyph) and a checksum of the texels, so a stale, damaged or foreign file reads as a miss.
// Writes go to a temporary file renamed into place; a failed write is logged once, never fatal.
// Safe to use from any thread (the glyph workers read and write it beside the UI thread).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/text/SdfGlyph.hpp"

namespace brenvale {

class DebugLog;

// Which font file a glyph came from, as it stood when it was opened.
struct FontStamp {
  std::string path;
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // file clock ticks
  // The stamp of the file at path now; an empty path when the file cannot be read.
  static FontStamp of(const std::string& path);
};

// What makes a glyph's entry: its font, the sampling size and spread it was rendered at, and
// its index in the font.
struct GlyphKey {
  const FontStamp& font;
  int pixel_size = 0;
  int spread = 0;
  std::uint32_t glyph = 0;
};

class GlyphDiskCache {
 public:
  // Entries live below folder (created on the first write). log takes the first write failure
  // and may be null.
  GlyphDiskCache(std::filesystem::path folder, DebugLog* log);
  // Stops logging: the log's owner is going while fonts may still hold the cache.
  void detach_log();

  // The glyph stored under key, or nothing when there is no sound entry for exactly this key.
  std::optional<SdfGlyph> load(const GlyphKey& key);
  // Stores the glyph under key, replacing what was there.
  void store(const GlyphKey& key, const SdfGlyph& glyph);

  // The file that holds key's entry.
  std::filesystem::path file_of(const GlyphKey& key) const;
  // Loads that found a sound entry, and those that did not.
  std::size_t hits() const { return hits_; }
  std::size_t misses() const { return misses_; }

 private:
  void report_write_failure(const std::string& why);

  const std::filesystem::path folder_;
  std::mutex log_mutex_;
  DebugLog* log_ = nullptr;  // under log_mutex_
  std::atomic<bool> writes_failed_ = false;
  std::atomic<std::size_t> hits_ = 0;
  std::atomic<std::size_t> misses_ = 0;
  std::atomic<std::uint64_t> writes_ = 0;  // names each write's temporary file
};

}  // namespace brenvale
