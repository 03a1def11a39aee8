// Decoding PNG and JPEG files into textures and encoding textures as JPEG or PNG
// (libpng, libjpeg-turbo). Nothing here throws: failures come back with an error text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Texture.hpp"

namespace brenvale {

struct DecodedImage {
  TexturePtr texture;  // empty on failure
  std::string error;   // why it failed
};

struct EncodedImage {
  std::vector<std::uint8_t> bytes;  // empty on failure
  std::string error;
};

class ImageCodec {
 public:
  // Pictures larger than this many pixels are refused before their pixels are decoded.
  static constexpr std::uint64_t kDefaultMaxPixels = 4096ull * 4096ull;

  // PNG or JPEG, told apart by their signatures. PNG decodes to RGBA32, JPEG to RGB24;
  // CMYK and YCCK JPEGs (print work) too, their ink inverted when an Adobe segment says so.
  static DecodedImage decode(std::span<const std::uint8_t> bytes,
                             std::uint64_t max_pixels = kDefaultMaxPixels);
  // quality 1 to 100; 4:4:4 chroma, since subsampling smears coloured text edges.
  static EncodedImage encode_jpeg(const Texture& texture, int quality);
  // The alpha channel is kept for RGBA32 textures.
  static EncodedImage encode_png(const Texture& texture);

  static bool is_png(std::span<const std::uint8_t> bytes);
  static bool is_jpeg(std::span<const std::uint8_t> bytes);
};

}  // namespace brenvale
