// PNG decodes through libpng's simplified API, or its row API when the picture is scaled
// down as it is read, and encodes in one pass through the row API; JPEG decodes through
// TurboJPEG (scaled by it where it can) and encodes through JpegEncoder.
#include "platform/services/media/ImageCodec.hpp"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/services/media/JpegEncoder.hpp"
#include "platform/services/media/PictureBudget.hpp"
#include "platform/services/media/PictureShrinker.hpp"
#include "platform/services/media/PngWriter.hpp"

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

std::string dimensions(int w, int h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

// The texture a picture of w x h, shown at fit_w x fit_h, decodes into: charged to the budget
// when there is one. A failure, with the reason, when the budget has no room for it.
DecodedImage out_texture(const ImageCodec::Options& o, int w, int h, int fit_w, int fit_h,
                         PixelFormat format) {
  if (!o.budget) return std::make_shared<Texture>(fit_w, fit_h, format);
  TexturePtr texture = o.budget->make(fit_w, fit_h, format);
  if (texture) return texture;
  return Failure{
      "picture refused: " + dimensions(w, h) +
      (w == fit_w && h == fit_h ? "" : ", shown at " + dimensions(fit_w, fit_h)) + ", needs " +
      PictureBudget::size_text(static_cast<std::size_t>(fit_w) * fit_h *
                               (format == PixelFormat::RGB24 ? 3 : 4)) +
      " and the budget of decoded pictures (" + PictureBudget::size_text(o.budget->capacity()) +
      ") has " + PictureBudget::size_text(o.budget->capacity() - o.budget->used()) + " left"};
}

[[noreturn]] void png_fail(png_structp png, png_const_charp message) {
  auto* why = static_cast<std::string*>(png_get_error_ptr(png));
  *why = message;
  png_longjmp(png, 1);
}

struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->bytes.size() - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

// libpng's state of one row-by-row read, freed however the read ends.
struct PngReader {
  std::string why;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, png_fail, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  PngReader() = default;
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Reads the header and asks for 8-bit RGBA rows; passes is 7 for an interlaced file. libpng's
// errors jump back here (and in png_rows), so only trivially destructible locals live there.
bool png_start(PngReader& r, PngSource& source, int& passes) {
  if (!r.info || setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &source, png_read_bytes);
  png_read_info(r.png, r.info);
  png_set_expand(r.png);
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
  passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  return true;
}

// Rows straight into the shrinker; an interlaced file's passes fill the whole picture first.
bool png_rows(PngReader& r, std::uint8_t* buffer, std::size_t stride, int height, int passes,
              PictureShrinker& shrink) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = passes == 1 ? buffer : buffer + static_cast<std::size_t>(y) * stride;
      png_read_row(r.png, row, nullptr);
      if (passes == 1) shrink.add_row(row);
    }
  }
  if (passes > 1) shrink.add_rows(buffer);
  return true;
}

// A PNG of w x h read in rows and scaled down into out as they come.
Result<void> decode_png_shrunk(std::span<const std::uint8_t> bytes, int w, int h, Texture& out) {
  PngReader reader;
  if (!reader.png) return Failure{"no PNG decoder"};
  PngSource source{bytes};
  int passes = 1;
  if (!png_start(reader, source, passes)) return Failure{reader.why};
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  if (png_get_rowbytes(reader.png, reader.info) != stride) return Failure{"unexpected row size"};
  std::vector<std::uint8_t> buffer(passes == 1 ? stride : stride * static_cast<std::size_t>(h));
  PictureShrinker shrink(w, h, out);
  if (!png_rows(reader, buffer.data(), stride, h, passes, shrink)) return Failure{reader.why};
  return {};
}

DecodedImage decode_png(std::span<const std::uint8_t> bytes, const ImageCodec::Options& o) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    std::string why = image.message;
    png_image_free(&image);
    return Failure{"could not decode picture: " + why};
  }
  if (image.width == 0 || image.height == 0 ||
      static_cast<std::uint64_t>(image.width) * image.height > o.max_pixels) {
    png_image_free(&image);
    return Failure{size_error(image.width, image.height, o.max_pixels)};
  }
  const auto w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  int fit_w = w, fit_h = h;
  PictureShrinker::fit(fit_w, fit_h, o.fit_width, o.fit_height);
  DecodedImage tex = out_texture(o, w, h, fit_w, fit_h, PixelFormat::RGBA32);
  if (!tex || fit_w != w || fit_h != h) {
    png_image_free(&image);
    if (!tex) return tex;
    if (Result<void> read = decode_png_shrunk(bytes, w, h, **tex); !read)
      return Failure{"could not decode picture: " + read.error()};
    return tex;
  }
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&image, nullptr, (*tex)->data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return Failure{"could not decode picture: " + why};
  }
  return tex;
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

// The smallest of TurboJPEG's scaled sizes of w x h that still covers fit_w x fit_h.
void scaled_size(int w, int h, int fit_w, int fit_h, int& scaled_w, int& scaled_h) {
  scaled_w = w;
  scaled_h = h;
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  for (int i = 0; factors && i < count; ++i) {
    const int x = TJSCALED(w, factors[i]), y = TJSCALED(h, factors[i]);
    if (x >= fit_w && y >= fit_h &&
        static_cast<std::int64_t>(x) * y < static_cast<std::int64_t>(scaled_w) * scaled_h) {
      scaled_w = x;
      scaled_h = y;
    }
  }
}

DecodedImage decode_jpeg(std::span<const std::uint8_t> bytes, const ImageCodec::Options& o) {
  TjHandle tj(tjInitDecompress());
  if (!tj) return Failure{"could not decode picture: no JPEG decoder"};
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  auto* src = const_cast<unsigned char*>(bytes.data());
  auto len = static_cast<unsigned long>(bytes.size());
  if (tjDecompressHeader3(tj.get(), src, len, &w, &h, &subsamp, &colorspace) != 0) {
    return Failure{std::string("could not decode picture: ") + tjGetErrorStr2(tj.get())};
  }
  if (w <= 0 || h <= 0 || static_cast<std::uint64_t>(w) * h > o.max_pixels) {
    return Failure{size_error(w, h, o.max_pixels)};
  }
  int fit_w = w, fit_h = h;
  PictureShrinker::fit(fit_w, fit_h, o.fit_width, o.fit_height);
  DecodedImage out = out_texture(o, w, h, fit_w, fit_h, PixelFormat::RGB24);
  if (!out) return out;
  TexturePtr tex = *out;
  int scaled_w = w, scaled_h = h;
  scaled_size(w, h, fit_w, fit_h, scaled_w, scaled_h);
  // What TurboJPEG's scaling leaves above the box is averaged down from a picture of its own.
  const bool direct = scaled_w == fit_w && scaled_h == fit_h;
  std::unique_ptr<Texture> scaled =
      direct ? nullptr : std::make_unique<Texture>(scaled_w, scaled_h, PixelFormat::RGB24);
  Texture& target = direct ? *tex : *scaled;
  const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  std::vector<std::uint8_t> inks(cmyk ? static_cast<std::size_t>(scaled_w) * scaled_h * 4 : 0);
  // A truncated file decodes with a warning; only a hard error is a failure.
  if (tjDecompress2(tj.get(), src, len, cmyk ? inks.data() : target.data(), scaled_w, 0, scaled_h,
                    cmyk ? TJPF_CMYK : TJPF_RGB, 0) != 0 &&
      tjGetErrorCode(tj.get()) == TJERR_FATAL) {
    return Failure{std::string("could not decode picture: ") + tjGetErrorStr2(tj.get())};
  }
  if (cmyk) cmyk_to_rgb(inks, has_adobe_marker(bytes), target.data());
  if (!direct) PictureShrinker(scaled_w, scaled_h, *tex).add_rows(scaled->data());
  return tex;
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
  return decode(bytes, Options{.max_pixels = max_pixels});
}

// A document that was downloaded may ask for more memory than there is: that is a refused
// picture, never the end of the app.
DecodedImage ImageCodec::decode(std::span<const std::uint8_t> bytes, const Options& options) {
  try {
    if (is_png(bytes)) return decode_png(bytes, options);
    if (is_jpeg(bytes)) return decode_jpeg(bytes, options);
    return Failure{"could not decode picture: neither PNG nor JPEG"};
  } catch (const std::bad_alloc&) {
    return Failure{"could not decode picture: out of memory"};
  }
}

EncodedImage ImageCodec::encode_jpeg(const Texture& texture, int quality) {
  return JpegEncoder::encode(texture, quality);
}

EncodedImage ImageCodec::encode_png(const Texture& texture) {
  return PngWriter::write(texture);
}

EncodedImage ImageCodec::encode_png_rgb(Texture&& rgba) {
  return PngWriter::write_rgb(std::move(rgba));
}

}  // namespace brenvale
