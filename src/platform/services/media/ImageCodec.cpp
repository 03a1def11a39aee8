// PNG through libpng's simplified API, JPEG through TurboJPEG.
#include "platform/services/media/ImageCodec.hpp"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace brenvale {

namespace {

struct TjDeleter {
  void operator()(void* h) const {
    if (h) tjDestroy(static_cast<tjhandle>(h));
  }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

std::string size_error(std::uint64_t w, std::uint64_t h, std::uint64_t max_pixels) {
  return "picture too large: " + std::to_string(w) + " x " + std::to_string(h) + " exceeds " +
         std::to_string(max_pixels) + " pixels";
}

DecodedImage decode_png(std::span<const std::uint8_t> bytes, std::uint64_t max_pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    std::string why = image.message;
    png_image_free(&image);
    return {nullptr, "could not decode picture: " + why};
  }
  if (image.width == 0 || image.height == 0 ||
      static_cast<std::uint64_t>(image.width) * image.height > max_pixels) {
    png_image_free(&image);
    return {nullptr, size_error(image.width, image.height, max_pixels)};
  }
  image.format = PNG_FORMAT_RGBA;
  auto tex = std::make_shared<Texture>(static_cast<int>(image.width),
                                       static_cast<int>(image.height), PixelFormat::RGBA32);
  if (!png_image_finish_read(&image, nullptr, tex->data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return {nullptr, "could not decode picture: " + why};
  }
  return {tex, {}};
}

DecodedImage decode_jpeg(std::span<const std::uint8_t> bytes, std::uint64_t max_pixels) {
  TjHandle tj(tjInitDecompress());
  if (!tj) return {nullptr, "could not decode picture: no JPEG decoder"};
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  auto* src = const_cast<unsigned char*>(bytes.data());
  auto len = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(tj.get(), src, len, &w, &h, &subsamp, &colorspace) != 0) {
    return {nullptr, std::string("could not decode picture: ") + tjGetErrorStr2(tj.get())};
  }
  if (w <= 0 || h <= 0 || static_cast<std::uint64_t>(w) * h > max_pixels) {
    return {nullptr, size_error(w, h, max_pixels)};
  }
  auto tex = std::make_shared<Texture>(w, h, PixelFormat::RGB24);
  // A truncated file decodes with a warning; only a hard error is a failure.
  if (tjDecompress2(tj.get(), src, len, tex->data(), w, 0, h, TJPF_RGB, 0) != 0 &&
      tjGetErrorCode(tj.get()) == TJERR_FATAL) {
    return {nullptr, std::string("could not decode picture: ") + tjGetErrorStr2(tj.get())};
  }
  return {tex, {}};
}

}  // namespace

bool ImageCodec::is_png(std::span<const std::uint8_t> b) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool ImageCodec::is_jpeg(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

DecodedImage ImageCodec::decode(std::span<const std::uint8_t> bytes, std::uint64_t max_pixels) {
  if (is_png(bytes)) return decode_png(bytes, max_pixels);
  if (is_jpeg(bytes)) return decode_jpeg(bytes, max_pixels);
  return {nullptr, "could not decode picture: neither PNG nor JPEG"};
}

EncodedImage ImageCodec::encode_jpeg(const Texture& texture, int quality) {
  if (texture.width() == 0 || texture.height() == 0) return {{}, "empty picture"};
  TjHandle tj(tjInitCompress());
  if (!tj) return {{}, "no JPEG encoder"};
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  int format = texture.format() == PixelFormat::RGB24 ? TJPF_RGB : TJPF_RGBA;
  int rc = tjCompress2(tj.get(), texture.data(), texture.width(), 0, texture.height(), format, &out,
                       &out_size, TJSAMP_444, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
  EncodedImage result;
  if (rc != 0) {
    result.error = tjGetErrorStr2(tj.get());
  } else {
    result.bytes.assign(out, out + out_size);
  }
  tjFree(out);
  return result;
}

EncodedImage ImageCodec::encode_png(const Texture& texture) {
  if (texture.width() == 0 || texture.height() == 0) return {{}, "empty picture"};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width());
  image.height = static_cast<png_uint_32>(texture.height());
  image.format = texture.format() == PixelFormat::RGB24 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, texture.data(), 0, nullptr)) {
    return {{}, image.message};
  }
  EncodedImage result;
  result.bytes.resize(size);
  if (!png_image_write_to_memory(&image, result.bytes.data(), &size, 0, texture.data(), 0,
                                 nullptr)) {
    return {{}, image.message};
  }
  result.bytes.resize(size);
  return result;
}

}  // namespace brenvale
