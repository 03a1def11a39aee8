#include "platform/services/media/PngWriter.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <string>
#include <vector>

#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {
namespace {

// Noise where filters matter little, flat bands and a ramp where they matter much.
Texture picture(int width, int height, PixelFormat format) {
  Texture t(width, height, format);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto noise = static_cast<std::uint8_t>(random());
      const auto band = static_cast<std::uint8_t>(y / 4 * 40);
      t.set_pixel(x, y,
                  {band, static_cast<std::uint8_t>(x * 3), x % 5 == 0 ? noise : std::uint8_t{200},
                   static_cast<std::uint8_t>(255 - y)});
    }
  return t;
}

// libpng reading the whole file, every chunk's CRC checked.
struct Read {
  std::vector<std::uint8_t> pixels;
  std::string error;
};

Read read_with_libpng(const std::vector<std::uint8_t>& file) {
  Read r;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    r.error = image.message;
    return r;
  }
  image.format = PNG_FORMAT_RGBA;
  r.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, r.pixels.data(), 0, nullptr)) r.error = image.message;
  return r;
}

TEST(PngWriter, EveryPixelComesBackThroughLibpngForEachFormatAndShape) {
  for (PixelFormat format : {PixelFormat::RGB24, PixelFormat::RGBA32})
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{33, 17}, std::pair{1, 40}}) {
      const Texture src = picture(w, h, format);
      Result<std::vector<std::uint8_t>> file = PngWriter::write(src);
      ASSERT_TRUE(file) << file.error();
      const Read back = read_with_libpng(*file);
      ASSERT_EQ(back.error, "") << w << "x" << h;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Color32 want = src.pixel(x, y);
          const std::uint8_t* got = &back.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
          EXPECT_EQ(got[0], want.r);
          EXPECT_EQ(got[1], want.g);
          EXPECT_EQ(got[2], want.b);
          EXPECT_EQ(got[3], format == PixelFormat::RGB24 ? 255 : want.a);
        }
    }
}

// Compact as well as fast: no larger than libpng's default compression of the same picture.
TEST(PngWriter, AFileIsNoLargerThanLibpngsDefaultMakesIt) {
  const Texture src = picture(256, 256, PixelFormat::RGBA32);
  Result<std::vector<std::uint8_t>> ours = PngWriter::write(src);
  ASSERT_TRUE(ours) << ours.error();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 256;
  image.height = 256;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, src.data(), 0, nullptr));
  std::vector<std::uint8_t> theirs(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, theirs.data(), &size, 0, src.data(), 0, nullptr));
  EXPECT_LE(ours->size(), size);
}

// The RGB written within RGBA pixels is the file written from an RGB copy of them, byte for
// byte, down to one-pixel widths, where the filtered rows crowd the unread ones most.
TEST(PngWriter, TheRgbOfRgbaPixelsWrittenInPlaceIsTheFileOfTheirRgbCopy) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 40}, std::pair{2, 9}, std::pair{7, 5},
                      std::pair{33, 17}, std::pair{300, 64}}) {
    const Texture rgba = picture(w, h, PixelFormat::RGBA32);
    Texture rgb(w, h, PixelFormat::RGB24);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) rgb.set_pixel(x, y, rgba.pixel(x, y));
    Result<std::vector<std::uint8_t>> copied = PngWriter::write(rgb);
    ASSERT_TRUE(copied) << copied.error();
    Texture given = rgba;
    Result<std::vector<std::uint8_t>> in_place = PngWriter::write_rgb(std::move(given));
    ASSERT_TRUE(in_place) << in_place.error() << " " << w << "x" << h;
    EXPECT_EQ(*in_place, *copied) << w << "x" << h;
  }
  EXPECT_EQ(ImageCodec::encode_png_rgb(Texture(3, 3, PixelFormat::RGB24)).error(),
            "the RGB of a PNG is taken from RGBA pixels");
}

TEST(PngWriter, AnEmptyPictureIsRefused) {
  EXPECT_EQ(ImageCodec::encode_png(Texture(0, 0, PixelFormat::RGBA32)).error(), "empty picture");
}

}  // namespace
}  // namespace brenvale
