// Loads a whole PNG or JPEG file into a new texture. Whatever cannot be loaded (a missing
// file, a folder, a file too large, data that does not decode) gives a small placeholder
// texture instead, and an error line in the debug log naming the file.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/core/Texture.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

class DebugLog;

class ImageFileLoader {
 public:
  // Files larger than this are not read: no picture under the pixel cap needs more.
  static constexpr std::uintmax_t kDefaultMaxFileBytes = 64ull << 20;
  // Size of the placeholder's sides, in pixels.
  static constexpr int kPlaceholderSize = 8;

  // The log must outlive the loader.
  explicit ImageFileLoader(DebugLog& log, std::uintmax_t max_file_bytes = kDefaultMaxFileBytes,
                           std::uint64_t max_pixels = ImageCodec::kDefaultMaxPixels);

  // Any thread. Never null: the picture, or a new placeholder texture.
  TexturePtr load(const std::filesystem::path& path) const;
  // Any thread. The picture, or no texture and why (nothing is logged), for callers that
  // leave out what is not a picture.
  DecodedImage read(const std::filesystem::path& path) const;
  // The same, a larger picture scaled down into fit_width x fit_height as it is decoded (its
  // aspect kept; a side of 0 bounds nothing), so no full-size copy is ever made.
  DecodedImage read(const std::filesystem::path& path, int fit_width, int fit_height) const;

  // A new 8 x 8 texture of magenta and black squares, opaque, named "placeholder".
  static TexturePtr placeholder();

 private:
  DebugLog& log_;
  std::uintmax_t max_file_bytes_;
  std::uint64_t max_pixels_;
};

}  // namespace brenvale
