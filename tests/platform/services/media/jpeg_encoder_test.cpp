#include "platform/services/media/JpegEncoder.hpp"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/JpegFrame.hpp"

namespace brenvale {
namespace {

// Quality 100 quantises by one; what strays is the colour conversion's rounding and the
// DCT's, largest on the noisy stripes.
constexpr int kQualityHundredTolerance = 8;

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

// The largest difference of any colour channel between two pictures of one size.
int largest_difference(const Texture& a, const Texture& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color32 p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return worst;
}

struct Shape {
  const char* name;
  int width, height;
  PixelFormat format;
};

// Whole blocks and partial ones, a picture smaller than one block, both pixel formats.
TEST(JpegEncoder, QualityHundredIsBaselineFullChromaAndDecodesToThePixels) {
  const Shape shapes[] = {
      {"tall rgba", 256, 200, PixelFormat::RGBA32},
      {"odd sizes", 77, 133, PixelFormat::RGB24},
      {"one row", 40, 1, PixelFormat::RGB24},
      {"under a block", 5, 3, PixelFormat::RGBA32},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const Texture picture = mixed_picture(s.width, s.height, s.format);
    const EncodedImage jpeg = JpegEncoder::encode(picture, 100);
    ASSERT_TRUE(jpeg) << jpeg.error();
    const test_support::JpegFrame frame = test_support::jpeg_frame(*jpeg);
    EXPECT_EQ(frame.marker, 0xC0);
    ASSERT_EQ(frame.components.size(), 3u);
    for (const auto& c : frame.components) {
      EXPECT_EQ(c.horizontal, 1) << "component " << c.id;
      EXPECT_EQ(c.vertical, 1) << "component " << c.id;
    }
    const Texture decoded = decode_strictly(*jpeg);
    ASSERT_EQ(decoded.width(), s.width);
    ASSERT_EQ(decoded.height(), s.height);
    EXPECT_LE(largest_difference(decoded, picture), kQualityHundredTolerance);
  }
}

TEST(JpegEncoder, LowerQualityStillCodesAndIsSmaller) {
  const Texture picture = mixed_picture(120, 96, PixelFormat::RGB24);
  const EncodedImage best = JpegEncoder::encode(picture, 100);
  const EncodedImage low = JpegEncoder::encode(picture, 40);
  ASSERT_TRUE(low) << low.error();
  EXPECT_LT(low->size(), best->size());
  EXPECT_EQ(decode_strictly(*low).width(), 120);
}

TEST(JpegEncoder, FailuresComeBackAsText) {
  const EncodedImage too_wide = JpegEncoder::encode(Texture(70000, 16, PixelFormat::RGB24), 100);
  EXPECT_FALSE(too_wide);
  EXPECT_NE(too_wide.error().find("65500"), std::string::npos) << too_wide.error();
  EXPECT_EQ(JpegEncoder::encode(Texture(0, 0, PixelFormat::RGB24), 100).error(), "empty picture");
}

}  // namespace
}  // namespace brenvale
