// Text chunks written into a real PNG and read back, by libpng too, and damaged ones refused.
#include "platform/services/media/PngTextChunks.hpp"

#include <gtest/gtest.h>

#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {
namespace {

std::vector<std::uint8_t> small_png() {
  Texture t(4, 3, PixelFormat::RGBA32);
  t.fill({10, 20, 30, 255});
  return ImageCodec::encode_png(t).value();
}

TEST(PngTextChunks, AChunkWrittenIsReadBackAndThePictureStillDecodes) {
  const std::string text = "{\"naïve\": \"ünïcode\", \"n\": 1}";
  std::vector<std::uint8_t> png = PngTextChunks::with_text(small_png(), "brenvale:design", text);
  ASSERT_FALSE(png.empty());
  Result<std::optional<std::string>> read = PngTextChunks::read(png, "brenvale:design", 1024);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, text);
  DecodedImage decoded = ImageCodec::decode(png);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ((*decoded)->pixel(1, 1).b, 30);
  EXPECT_EQ(PngTextChunks::read(png, "other", 1024).value(), std::nullopt);
  EXPECT_EQ(PngTextChunks::read(small_png(), "brenvale:design", 1024).value(), std::nullopt);
}

TEST(PngTextChunks, RefusesDamagedChunksAndTextBeyondItsBound) {
  const std::vector<std::uint8_t> good =
      PngTextChunks::with_text(small_png(), "k", std::string(100000, 'a'));
  // The chunk sits before IEND (12 bytes); its CRC just before.
  auto crc_broken = good;
  crc_broken[crc_broken.size() - 13] ^= 1;
  auto cut = std::vector<std::uint8_t>(good.begin(), good.end() - 40);
  auto too_long = good;
  const std::size_t chunk_at = small_png().size() - 12;
  too_long[chunk_at] = 0x7f;
  const struct {
    const char* what;
    std::vector<std::uint8_t> png;
    std::size_t max;
    const char* why;
  } cases[] = {
      {"inflates past the bound", good, 4096, "larger than 4096"},
      {"CRC", crc_broken, 1 << 20, "CRC"},
      {"cut short", cut, 1 << 20, "longer than the file"},
      {"length past the end", too_long, 1 << 20, "longer than the file"},
      {"not a PNG", {'G', 'I', 'F', '8'}, 1 << 20, "not a PNG"},
  };
  for (const auto& c : cases) {
    Result<std::optional<std::string>> read = PngTextChunks::read(c.png, "k", c.max);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_NE(read.error().find(c.why), std::string::npos) << c.what << ": " << read.error();
  }
  EXPECT_TRUE(PngTextChunks::with_text({}, "k", "x").empty());
  EXPECT_TRUE(PngTextChunks::with_text(small_png(), "", "x").empty());
}

}  // namespace
}  // namespace brenvale
