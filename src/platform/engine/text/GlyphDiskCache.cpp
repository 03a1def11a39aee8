// The glyph files: a fixed header, the font's path, then the texels, in this machine's byte
// order (the cache never leaves the machine; a foreign file fails its checks).
#include "platform/engine/text/GlyphDiskCache.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/DebugLog.hpp"

namespace brenvale {
namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic = {'B', 'V', 'S', 'D', 'F', '1', '\r', '\n'};

struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint32_t pixel_size = 0;
  std::uint32_t spread = 0;
  std::uint32_t glyph = 0;
  std::uint32_t path_length = 0;
  std::uint64_t font_size = 0;
  std::int64_t font_modified = 0;
  std::int32_t width = 0, height = 0, left = 0, top = 0;
  std::uint64_t checksum = 0;
};
static_assert(sizeof(Header) == 64, "the header has no padding to leave uninitialised");

// FNV-1a, 64 bits: enough to tell damage from a sound entry.
std::uint64_t fnv1a(const void* data, std::size_t size,
                    std::uint64_t hash = 14695981039346656037ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

Header header_of(const GlyphKey& key) {
  Header h;
  h.pixel_size = static_cast<std::uint32_t>(key.pixel_size);
  h.spread = static_cast<std::uint32_t>(key.spread);
  h.glyph = key.glyph;
  h.path_length = static_cast<std::uint32_t>(key.font.path.size());
  h.font_size = key.font.size;
  h.font_modified = key.font.modified;
  return h;
}

// True when a header read from disk names exactly the key's entry.
bool same_key(const Header& read, const Header& wanted) {
  return read.magic == wanted.magic && read.pixel_size == wanted.pixel_size &&
         read.spread == wanted.spread && read.glyph == wanted.glyph &&
         read.path_length == wanted.path_length && read.font_size == wanted.font_size &&
         read.font_modified == wanted.font_modified;
}

std::optional<std::string> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The glyph in bytes when they hold a sound entry for wanted and path.
std::optional<SdfGlyph> parse(const std::string& bytes, const Header& wanted,
                              const std::string& path) {
  Header h;
  if (bytes.size() < sizeof h) return std::nullopt;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (!same_key(h, wanted) || h.width < 0 || h.height < 0 || h.width > 4096 || h.height > 4096)
    return std::nullopt;
  const std::size_t texels = static_cast<std::size_t>(h.width) * h.height;
  if (bytes.size() != sizeof h + path.size() + texels) return std::nullopt;
  if (bytes.compare(sizeof h, path.size(), path) != 0) return std::nullopt;
  const char* data = bytes.data() + sizeof h + path.size();
  if (fnv1a(data, texels) != h.checksum) return std::nullopt;
  SdfGlyph g;
  g.width = h.width, g.height = h.height, g.left = h.left, g.top = h.top;
  g.distance.assign(data, data + texels);
  g.find_ink();
  return g;
}

std::string hex(std::uint64_t v) {
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

}  // namespace

FontStamp FontStamp::of(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) return {};
  auto modified = fs::last_write_time(path, ec);
  if (ec) return {};
  return {path, size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

GlyphDiskCache::GlyphDiskCache(fs::path folder, DebugLog* log)
    : folder_(std::move(folder)), log_(log) {}

void GlyphDiskCache::detach_log() {
  std::scoped_lock lock(log_mutex_);
  log_ = nullptr;
}

fs::path GlyphDiskCache::file_of(const GlyphKey& key) const {
  // One folder per font path: a font that changes keeps replacing its own entries.
  return folder_ / "glyphs" / hex(fnv1a(key.font.path.data(), key.font.path.size())) /
         (std::to_string(key.pixel_size) + "-" + std::to_string(key.glyph) + ".sdf");
}

std::optional<SdfGlyph> GlyphDiskCache::load(const GlyphKey& key) {
  std::optional<SdfGlyph> found;
  if (!key.font.path.empty()) {
    if (auto bytes = read_file(file_of(key))) found = parse(*bytes, header_of(key), key.font.path);
  }
  ++(found ? hits_ : misses_);
  return found;
}

void GlyphDiskCache::store(const GlyphKey& key, const SdfGlyph& glyph) {
  if (writes_failed_ || key.font.path.empty()) return;
  Header h = header_of(key);
  h.width = glyph.width, h.height = glyph.height, h.left = glyph.left, h.top = glyph.top;
  h.checksum = fnv1a(glyph.distance.data(), glyph.distance.size());
  const fs::path file = file_of(key);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return report_write_failure("cannot create " + file.parent_path().string());
  // A name of this write's own, so two writers of the same glyph (processes, caches, threads)
  // never share a temp file.
  fs::path temp = file;
  temp += ".tmp" + std::to_string(::getpid()) + "-" +
          hex(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this))) + "-" +
          std::to_string(writes_.fetch_add(1));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(key.font.path.data(), static_cast<std::streamsize>(key.font.path.size()));
    out.write(reinterpret_cast<const char*>(glyph.distance.data()),
              static_cast<std::streamsize>(glyph.distance.size()));
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return report_write_failure("cannot write " + temp.string());
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    report_write_failure("cannot replace " + file.string());
  }
}

void GlyphDiskCache::report_write_failure(const std::string& why) {
  // Once: the glyphs still draw, and a read-only cache would otherwise log every glyph.
  if (writes_failed_.exchange(true)) return;
  std::scoped_lock lock(log_mutex_);
  if (log_) log_->log("glyph cache: " + why + "; glyphs are no longer stored on disk");
}

}  // namespace brenvale
