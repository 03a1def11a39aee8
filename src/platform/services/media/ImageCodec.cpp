// PNG decodes through libpng's simplified API and encodes in one pass through its row API;
// JPEG decodes through TurboJPEG and encodes through JpegEncoder.
#include "platform/services/media/ImageCodec.hpp"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/services/media/JpegEncoder.hpp"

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

// Whether an Adobe segment (APP14) comes before the first scan. Adobe's programs write one
// in every CMYK and YCCK JPEG, and store the ink inverted (255 is none).
bool has_adobe_marker(std::span<const std::uint8_t> jpeg) {
  std::size_t at = 2;  // past the start of image
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xff) {
    const std::uint8_t marker = jpeg[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xda || marker == 0xd9) return false;  // scan or end: no more headers
    const std::size_t length = jpeg[at + 2] << 8 | jpeg[at + 3];
    const auto body = jpeg.subspan(at + 4, std::min(jpeg.size() - at - 4, std::size_t{5}));
    if (marker == 0xee && length >= 12 && body.size() == 5 &&
        std::equal(body.begin(), body.end(), "Adobe"))
      return true;
    at += 2 + length;
  }
  return false;
}

// Ink to light, without a colour profile: each of C, M, Y takes its share of white and K
// darkens all three. TurboJPEG gives YCCK as CMYK already.
void cmyk_to_rgb(std::span<const std::uint8_t> inks, bool inverted, std::uint8_t* rgb) {
  for (std::size_t i = 0; i + 4 <= inks.size(); i += 4) {
    auto light = [&](std::size_t c) { return inverted ? inks[c] : 255 - inks[c]; };
    const int k = light(i + 3);
    for (std::size_t c = 0; c < 3; ++c)
      *rgb++ = static_cast<std::uint8_t>((light(i + c) * k + 127) / 255);
  }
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
  const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  std::vector<std::uint8_t> inks(cmyk ? static_cast<std::size_t>(w) * h * 4 : 0);
  // A truncated file decodes with a warning; only a hard error is a failure.
  if (tjDecompress2(tj.get(), src, len, cmyk ? inks.data() : tex->data(), w, 0, h,
                    cmyk ? TJPF_CMYK : TJPF_RGB, 0) != 0 &&
      tjGetErrorCode(tj.get()) == TJERR_FATAL) {
    return {nullptr, std::string("could not decode picture: ") + tjGetErrorStr2(tj.get())};
  }
  if (cmyk) cmyk_to_rgb(inks, has_adobe_marker(bytes), tex->data());
  return {tex, {}};
}

void png_append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

[[noreturn]] void png_fail(png_structp png, png_const_charp message) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(png));
  *why = message;
  png_longjmp(png, 1);
}

// One compression pass straight into out. libpng's errors jump back here, so only trivially
// destructible locals may live between setjmp and the jump.
std::string compress_png(const Texture& texture, std::vector<std::uint8_t>& out) {
  std::string why;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, png_fail, nullptr);
  if (!png) return "no PNG encoder";
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return why.empty() ? "no PNG encoder" : why;
  }
  png_set_write_fn(png, &out, png_append, nullptr);
  const bool rgb = texture.format() == PixelFormat::RGB24;
  png_set_IHDR(png, info, static_cast<png_uint_32>(texture.width()),
               static_cast<png_uint_32>(texture.height()), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(texture.width()) * (rgb ? 3 : 4);
  for (int y = 0; y < texture.height(); ++y) {
    png_write_row(png, texture.data() + static_cast<std::size_t>(y) * stride);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return "";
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
  return JpegEncoder::encode(texture, quality);
}

EncodedImage ImageCodec::encode_png(const Texture& texture) {
  if (texture.width() == 0 || texture.height() == 0) return {{}, "empty picture"};
  EncodedImage result;
  result.error = compress_png(texture, result.bytes);
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

}  // namespace brenvale
