#include "platform/services/media/JpegEncoder.hpp"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <string>

namespace brenvale {
namespace {

// Smooth gradients, flat areas and noisy stripes, so the coded blocks hold long zero runs as
// well as large coefficients.
Texture mixed_picture(int width, int height, PixelFormat format) {
  Texture t(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto noise = static_cast<std::uint8_t>((x * 2654435761u ^ y * 40503u) >> 11);
      const bool flat = (x / 24 + y / 24) % 3 == 0;
      const bool noisy = (y / 10) % 4 == 1;
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(flat ? 40 : x * 255 / width),
                   static_cast<std::uint8_t>(noisy ? noise : y * 255 / height),
                   static_cast<std::uint8_t>(flat ? 200 : (x ^ y)), 255});
    }
  return t;
}

// Decodes the JPEG, failing the test on any warning as well as on an error.
Texture decode_strictly(const std::vector<std::uint8_t>& jpeg) {
  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  auto* src = const_cast<unsigned char*>(jpeg.data());
  EXPECT_EQ(tjDecompressHeader3(tj, src, jpeg.size(), &w, &h, &subsamp, &colorspace), 0);
  Texture t(std::max(w, 1), std::max(h, 1), PixelFormat::RGB24);
  EXPECT_EQ(tjDecompress2(tj, src, jpeg.size(), t.data(), w, 0, h, TJPF_RGB, 0), 0)
      << tjGetErrorStr2(tj);
  tjDestroy(tj);
  return t;
}

std::size_t standard_table_size(const Texture& t) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int format = t.format() == PixelFormat::RGB24 ? TJPF_RGB : TJPF_RGBA;
  tjCompress2(tj, t.data(), t.width(), 0, t.height(), format, &out, &size, TJSAMP_444, 100, 0);
  tjFree(out);
  tjDestroy(tj);
  return size;
}

bool same_pixels(const Texture& a, const Texture& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + a.size_bytes(), b.data());
}

struct Shape {
  const char* name;
  int width, height;
  PixelFormat format;
  int strip_rows, threads, quality;
};

// Strips of whole blocks and a short last one, odd sizes, more strips than restart marker
// numbers and than threads, one thread.
TEST(JpegEncoder, StripsDecodeToExactlyTheOnePassPicture) {
  const Shape shapes[] = {
      {"tall rgba", 256, 200, PixelFormat::RGBA32, 64, 3, 100},
      {"odd sizes", 77, 133, PixelFormat::RGB24, 16, 2, 100},
      {"one row last", 40, 9, PixelFormat::RGB24, 8, 4, 100},
      {"twenty strips", 64, 160, PixelFormat::RGBA32, 8, 8, 90},
      {"one thread", 120, 96, PixelFormat::RGB24, 24, 1, 75},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const Texture picture = mixed_picture(s.width, s.height, s.format);
    auto strips = JpegEncoder::encode(picture, s.quality, {s.strip_rows, s.threads});
    auto one_pass = JpegEncoder::encode(picture, s.quality, {s.height, 1});
    ASSERT_TRUE(strips.error.empty()) << strips.error;
    ASSERT_TRUE(one_pass.error.empty()) << one_pass.error;
    EXPECT_NE(strips.bytes, one_pass.bytes);  // the strips were joined, not coded at once
    const Texture decoded = decode_strictly(strips.bytes);
    EXPECT_TRUE(same_pixels(decoded, decode_strictly(one_pass.bytes)));
  }
}

TEST(JpegEncoder, TablesFitTheWholePicture) {
  const Texture picture = mixed_picture(480, 640, PixelFormat::RGBA32);
  auto strips = JpegEncoder::encode(picture, 100, {64, 4});
  auto one_pass = JpegEncoder::encode(picture, 100, {640, 1});
  ASSERT_TRUE(strips.error.empty()) << strips.error;
  EXPECT_LT(strips.bytes.size(), standard_table_size(picture) * 97 / 100);
  // Within what the restart markers and the strips' fresh DC predictions cost.
  EXPECT_LT(strips.bytes.size(), one_pass.bytes.size() * 1005 / 1000);
}

TEST(JpegEncoder, TheFileDoesNotDependOnTheThreads) {
  const Texture picture = mixed_picture(200, 300, PixelFormat::RGB24);
  auto one = JpegEncoder::encode(picture, 100, {32, 1});
  auto many = JpegEncoder::encode(picture, 100, {32, 6});
  ASSERT_FALSE(one.bytes.empty()) << one.error;
  EXPECT_EQ(one.bytes, many.bytes);
}

TEST(JpegEncoder, FailuresComeBackAsText) {
  const Texture too_wide(70000, 16, PixelFormat::RGB24);
  for (int strip_rows : {8, 16}) {
    auto result = JpegEncoder::encode(too_wide, 100, {strip_rows, 2});
    EXPECT_TRUE(result.bytes.empty());
    EXPECT_NE(result.error.find("65500"), std::string::npos) << result.error;
  }
  EXPECT_EQ(JpegEncoder::encode(Texture(0, 0, PixelFormat::RGB24), 100).error, "empty picture");
}

}  // namespace
}  // namespace brenvale
