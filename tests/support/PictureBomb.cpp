// Writes the bomb through libpng: every row is the same row of zero bits.
#include "support/PictureBomb.hpp"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace brenvale::test_support {

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Encodes rows into out. libpng reports an error by jumping back to the setjmp below, which
// therefore has to stand before the calls that write; out is then emptied, so the caller gets no
// half-made PNG.
void write(std::string& out, int width, int height, bool interlaced, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return;
  }
  png_set_write_fn(png, &out, append, nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

}  // namespace

std::string picture_bomb(int width, int height, bool interlaced) {
  // One bit a pixel, rounded up to whole bytes: a width of 10 gives 17 / 8 = 2 bytes.
  std::vector<png_byte> row(static_cast<std::size_t>(width + 7) / 8, 0);
  // Each row pointer leads to the same buffer, so memory grows with height by one pointer a row.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height), row.data());
  std::string out;
  write(out, width, height, interlaced, rows.data());
  return out;
}

}  // namespace brenvale::test_support
