// Decoding PNG and JPEG files into textures and encoding textures as JPEG or PNG
// (libpng to read, PngWriter to write, libjpeg-turbo). Nothing here throws: failures come back with
// an error text, and a decode that runs out of memory is one of them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.hpp"
#include "platform/core/Texture.hpp"

namespace brenvale {

// A decoded picture (never null), or why it could not be decoded.
using DecodedImage = Result<TexturePtr>;
// A picture's file bytes, or why it could not be encoded.
using EncodedImage = Result<std::vector<std::uint8_t>>;

class PictureBudget;

class ImageCodec {
 public:
  // Pictures larger than this many pixels are refused before their pixels are decoded.
  static constexpr std::uint64_t kDefaultMaxPixels = 4096ull * 4096ull;

  // How a picture is decoded.
  struct Options {
    std::uint64_t max_pixels = kDefaultMaxPixels;
    // The box it is shown in, in pixels: a larger picture is decoded scaled down into it, its
    // aspect kept (JPEG through TurboJPEG's scaled decoding, PNG row by row as it is read).
    // A side of 0 bounds nothing.
    int fit_width = 0;
    int fit_height = 0;
    // Charged with the decoded pixels while the texture lives: a picture that would take it
    // past its size is refused before its pixels are decoded. None counts nothing.
    std::shared_ptr<PictureBudget> budget;
  };

  // PNG or JPEG, told apart by their signatures. PNG decodes to RGBA32, JPEG to RGB24;
  // CMYK and YCCK JPEGs (print work) too, their ink inverted when an Adobe segment says so.
  static DecodedImage decode(std::span<const std::uint8_t> bytes,
                             std::uint64_t max_pixels = kDefaultMaxPixels);
  static DecodedImage decode(std::span<const std::uint8_t> bytes, const Options& options);
  // quality 1 to 100; 4:4:4 chroma, since subsampling smears coloured text edges.
  static EncodedImage encode_jpeg(const Texture& texture, int quality);
  // The alpha channel is kept for RGBA32 textures (PngWriter).
  static EncodedImage encode_png(const Texture& texture);
  // The RGB of RGBA32 pixels as encode_png writes them from RGB24, encoded within their own
  // memory (PngWriter::write_rgb).
  static EncodedImage encode_png_rgb(Texture&& rgba);

  static bool is_png(std::span<const std::uint8_t> bytes);
  static bool is_jpeg(std::span<const std::uint8_t> bytes);
};

}  // namespace brenvale
