#include "platform/services/media/ImageCodec.hpp"

#include <gtest/gtest.h>
#include <turbojpeg.h>

namespace brenvale {
namespace {

Texture gradient(PixelFormat format) {
  Texture t(16, 8, format);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 32), 90,
                   static_cast<std::uint8_t>(255 - x)});
  return t;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
  Texture src = gradient(PixelFormat::RGBA32);
  auto png = ImageCodec::encode_png(src);
  ASSERT_TRUE(png.error.empty()) << png.error;
  auto back = ImageCodec::decode(png.bytes);
  ASSERT_TRUE(back.texture) << back.error;
  ASSERT_EQ(back.texture->width(), 16);
  ASSERT_EQ(back.texture->height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(back.texture->pixel(x, y), src.pixel(x, y));
}

TEST(ImageCodec, JpegAtQuality100IsCloseAndKeepsOrientation) {
  Texture src(32, 32, PixelFormat::RGB24);
  src.fill({250, 10, 10, 255});
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 8; ++y) src.set_pixel(x, y, {10, 10, 250, 255});  // blue top rows
  auto jpg = ImageCodec::encode_jpeg(src, 100);
  ASSERT_TRUE(ImageCodec::is_jpeg(jpg.bytes));
  auto back = ImageCodec::decode(jpg.bytes);
  ASSERT_TRUE(back.texture) << back.error;
  EXPECT_EQ(back.texture->format(), PixelFormat::RGB24);
  EXPECT_GT(back.texture->pixel(16, 2).b, 200);
  EXPECT_GT(back.texture->pixel(16, 28).r, 200);
}

// TurboJPEG's own encode of the same pixels with the standard Huffman tables.
std::size_t standard_table_jpeg_size(const Texture& t) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, t.data(), t.width(), 0, t.height(), TJPF_RGBA, &out, &size, TJSAMP_444, 100, 0);
  tjFree(out);
  tjDestroy(tj);
  return size;
}

TEST(ImageCodec, JpegHuffmanTablesAreFittedToThePicture) {
  Texture src(256, 128, PixelFormat::RGBA32);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      src.set_pixel(x, y,
                    {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x ^ y),
                     static_cast<std::uint8_t>(y * 2), 255});
  auto jpg = ImageCodec::encode_jpeg(src, 100);
  ASSERT_TRUE(jpg.error.empty()) << jpg.error;
  EXPECT_LT(jpg.bytes.size(), standard_table_jpeg_size(src));
  auto back = ImageCodec::decode(jpg.bytes);
  ASSERT_TRUE(back.texture) << back.error;
  for (int y = 0; y < src.height(); y += 17)
    for (int x = 0; x < src.width(); x += 13) {
      EXPECT_NEAR(back.texture->pixel(x, y).g, src.pixel(x, y).g, 6) << x << "," << y;
    }
}

TEST(ImageCodec, BadInputFailsWithText) {
  Texture src = gradient(PixelFormat::RGBA32);
  auto png = ImageCodec::encode_png(src).bytes;
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  std::vector<std::uint8_t> garbage(100, 0x42);
  std::vector<std::uint8_t> header_only(png.begin(), png.begin() + 8);
  for (const auto& bytes : {truncated, garbage, header_only, std::vector<std::uint8_t>{}}) {
    auto r = ImageCodec::decode(bytes);
    EXPECT_FALSE(r.texture);
    EXPECT_NE(r.error.find("could not decode picture"), std::string::npos) << r.error;
  }
}

TEST(ImageCodec, PictureOverPixelCapIsRefused) {
  Texture src = gradient(PixelFormat::RGB24);
  auto r = ImageCodec::decode(ImageCodec::encode_png(src).bytes, 100);
  EXPECT_FALSE(r.texture);
  EXPECT_NE(r.error.find("too large"), std::string::npos);
}

}  // namespace
}  // namespace brenvale
