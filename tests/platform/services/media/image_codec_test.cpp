/*
 * Runs pictures through ImageCodec's encoders and its decoder and compares pixels, sizes, error
 * texts and budget use. Most sources are drawn as textures and encoded by the codec itself; CMYK
 * files come from libjpeg and oversized PNGs from picture_bomb, since they test the decoder on
 * input the codec did not write. The later tests pass Options that hold a box to scale into and,
 * in one case, a shared budget that a decoded picture stays charged to while it is held. Exact
 * equality is asked of PNG, while JPEG results get a tolerance.
 */
#include "platform/services/media/ImageCodec.hpp"

#include <gtest/gtest.h>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on
#include <turbojpeg.h>

#include <array>
#include <string>
#include <vector>

#include "platform/services/media/PictureBudget.hpp"
#include "support/PictureBomb.hpp"

namespace brenvale {
namespace {

// At 16 by 8 no channel wraps: red ends at 15 * 16 = 240, green at 7 * 32 = 224, and alpha runs
// from 255 down to 240. Each pixel therefore differs from the others, and a swapped row or column
// would show.
Texture gradient(PixelFormat format) {
  Texture t(16, 8, format);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 32), 90,
                   static_cast<std::uint8_t>(255 - x)});
  return t;
}

// Alpha takes part in the comparison, so a decoder that dropped it or multiplied the colours by it
// would fail here.
TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
  Texture src = gradient(PixelFormat::RGBA32);
  auto png = ImageCodec::encode_png(src);
  ASSERT_TRUE(png) << png.error();
  auto back = ImageCodec::decode(*png);
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ((*back)->width(), 16);
  ASSERT_EQ((*back)->height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ((*back)->pixel(x, y), src.pixel(x, y));
}

TEST(ImageCodec, JpegAtQuality100IsCloseAndKeepsOrientation) {
  Texture src(32, 32, PixelFormat::RGB24);
  src.fill({250, 10, 10, 255});
  // Eight rows fill one row of 8 by 8 JPEG blocks, so the edge between blue and red falls on a
  // block boundary. Rows 2 and 28, read below, lie well inside their colours, and a picture
  // decoded upside down would swap them.
  for (int x = 0; x < 32; ++x)
    for (int y = 0; y < 8; ++y) src.set_pixel(x, y, {10, 10, 250, 255});  // blue top rows
  auto jpg = ImageCodec::encode_jpeg(src, 100);
  ASSERT_TRUE(ImageCodec::is_jpeg(*jpg));
  auto back = ImageCodec::decode(*jpg);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ((*back)->format(), PixelFormat::RGB24);
  EXPECT_GT((*back)->pixel(16, 2).b, 200);
  EXPECT_GT((*back)->pixel(16, 28).r, 200);
}

// TurboJPEG's own encode of the same pixels with the standard Huffman tables.
std::size_t standard_table_jpeg_size(const Texture& t) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The null buffer and zero size make TurboJPEG allocate the output, which is why it is released
  // with tjFree. A pitch of 0 means rows without padding, and TJPF_RGBA requires the texture to be
  // RGBA32.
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
  ASSERT_TRUE(jpg) << jpg.error();
  // Both files use quality 100, and the other one keeps full chroma too, so the comparison is
  // about how compactly the coefficients are coded.
  EXPECT_LT(jpg->size(), standard_table_jpeg_size(src));
  auto back = ImageCodec::decode(*jpg);
  ASSERT_TRUE(back) << back.error();
  // Steps of 17 and 13 share no factor with 8, so the samples fall on changing positions inside
  // the blocks instead of on one column or row of each.
  for (int y = 0; y < src.height(); y += 17)
    for (int x = 0; x < src.width(); x += 13) {
      EXPECT_NEAR((*back)->pixel(x, y).g, src.pixel(x, y).g, 6) << x << "," << y;
    }
}

TEST(ImageCodec, BadInputFailsWithText) {
  Texture src = gradient(PixelFormat::RGBA32);
  auto png = ImageCodec::encode_png(src).value();
  std::vector<std::uint8_t> truncated(png.begin(),
                                      png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  std::vector<std::uint8_t> garbage(100, 0x42);
  // Eight bytes are just the PNG signature: enough to be recognised as PNG, with no image header
  // behind it.
  std::vector<std::uint8_t> header_only(png.begin(), png.begin() + 8);
  for (const auto& bytes : {truncated, garbage, header_only, std::vector<std::uint8_t>{}}) {
    auto r = ImageCodec::decode(bytes);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("could not decode picture"), std::string::npos) << r.error();
  }
}

TEST(ImageCodec, PictureOverPixelCapIsRefused) {
  Texture src = gradient(PixelFormat::RGB24);
  // The picture has 16 * 8 = 128 pixels, above the cap of 100 passed here.
  auto r = ImageCodec::decode(ImageCodec::encode_png(src).value(), 100);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error().find("too large"), std::string::npos);
}

// How a CMYK JPEG stores its ink, as print work makes them.
enum class CmykStore {
  plain,       // no Adobe marker: 0 is no ink
  adobe_cmyk,  // Adobe marker, values inverted: 255 is no ink
  adobe_ycck,  // Adobe marker, inverted CMYK coded as YCCK
};

// A picture of one ink colour, coded by libjpeg as store says.
std::vector<std::uint8_t> cmyk_jpeg(CmykStore store, std::array<std::uint8_t, 4> ink) {
  constexpr int kSide = 16;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  // The error manager has to be in place before jpeg_create_compress, which reports its own
  // failures through it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = kSide;
  cinfo.image_height = kSide;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  // This call derives its settings from in_color_space, so that must be set first. It also picks
  // the file's colour space and the Adobe marker, and jpeg_set_colorspace sets the marker again,
  // so both overrides below have to follow in this order.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  if (store == CmykStore::adobe_ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  cinfo.write_Adobe_marker = store != CmykStore::plain;
  if (store != CmykStore::plain)
    for (auto& v : ink) v = static_cast<std::uint8_t>(255 - v);
  std::vector<std::uint8_t> row;
  // One row of four-byte pixels serves for the whole picture, since all its rows are alike.
  for (int x = 0; x < kSide; ++x) row.insert(row.end(), ink.begin(), ink.end());
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The buffer made by jpeg_mem_dest belongs to the caller and outlives cinfo, so it is copied
  // here before being freed.
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

TEST(ImageCodec, CmykAndYcckJpegsDecodeToTheirColours) {
  struct Case {
    std::array<std::uint8_t, 4> ink;  // c, m, y, k
    // Each channel is (255 - ink) * (255 - k) / 255. For the last case red is 255 * 191 / 255 =
    // 191, green is 127 * 191 / 255 = 95, and blue is 0 because yellow is full.
    Color32 rgb;
  } cases[] = {
      {{0, 0, 0, 0}, {255, 255, 255, 255}},   {{255, 0, 0, 0}, {0, 255, 255, 255}},
      {{0, 255, 255, 0}, {255, 0, 0, 255}},   {{0, 0, 0, 255}, {0, 0, 0, 255}},
      {{0, 128, 255, 64}, {191, 95, 0, 255}},
  };
  for (CmykStore store : {CmykStore::plain, CmykStore::adobe_cmyk, CmykStore::adobe_ycck})
    for (const Case& one : cases) {
      const auto name = ::testing::Message()
                        << "store " << static_cast<int>(store) << ", ink " << int(one.ink[0]) << " "
                        << int(one.ink[1]) << " " << int(one.ink[2]) << " " << int(one.ink[3]);
      auto back = ImageCodec::decode(cmyk_jpeg(store, one.ink));
      ASSERT_TRUE(back) << name << ": " << back.error();
      EXPECT_EQ((*back)->format(), PixelFormat::RGB24) << name;
      const Color32 got = (*back)->pixel(8, 8);
      EXPECT_NEAR(got.r, one.rgb.r, 6) << name;
      EXPECT_NEAR(got.g, one.rgb.g, 6) << name;
      EXPECT_NEAR(got.b, one.rgb.b, 6) << name;
    }
}

// Pictures decoded at the size they are shown, and charged to a budget.

std::vector<std::uint8_t> bytes_of(const std::string& s) {
  return {s.begin(), s.end()};
}

// JPEG carries no alpha, so a colour that is not opaque needs the PNG branch.
std::vector<std::uint8_t> solid(int w, int h, Color32 c, bool jpeg) {
  Texture t(w, h, jpeg ? PixelFormat::RGB24 : PixelFormat::RGBA32);
  t.fill(c);
  return jpeg ? ImageCodec::encode_jpeg(t, 100).value() : ImageCodec::encode_png(t).value();
}

// A side of 0 leaves that side free, and without a budget nothing is charged.
ImageCodec::Options fit(int w, int h, std::shared_ptr<PictureBudget> budget = nullptr) {
  return {ImageCodec::kDefaultMaxPixels, w, h, std::move(budget)};
}

TEST(ImageCodec, ALargerPictureIsDecodedScaledDownIntoItsBox) {
  // The picture keeps its shape, and the tighter side decides: 300 by 200 in a box of 64 is scaled
  // by 64/300, and the height of 42.67 rounds to 43. The JPEG of 1000 shown at 300 lies between
  // the 250 and 375 that scaling by eighths gives, so that scaling alone cannot reach it. The last
  // case is smaller than its box and keeps its size.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int fit_w, fit_h;
    int w, h;
    Color32 colour;
  } cases[] = {
      {"a PNG bomb",
       bytes_of(test_support::picture_bomb(4096, 4096)),
       144,
       144,
       144,
       144,
       {0, 0, 0, 255}},
      {"an interlaced PNG",
       bytes_of(test_support::picture_bomb(1024, 512, true)),
       100,
       100,
       100,
       50,
       {0, 0, 0, 255}},
      {"a PNG with alpha",
       solid(300, 200, {200, 40, 90, 180}, false),
       64,
       64,
       64,
       43,
       {200, 40, 90, 180}},
      {"a JPEG",
       solid(1024, 512, {30, 160, 220, 255}, true),
       100,
       100,
       100,
       50,
       {30, 160, 220, 255}},
      {"a JPEG between scales",
       solid(1000, 1000, {30, 160, 220, 255}, true),
       300,
       0,
       300,
       300,
       {30, 160, 220, 255}},
      {"a box of one side",
       solid(400, 100, {10, 20, 30, 255}, false),
       0,
       50,
       200,
       50,
       {10, 20, 30, 255}},
      {"a smaller picture", solid(16, 8, {1, 2, 3, 4}, false), 64, 64, 16, 8, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    DecodedImage d = ImageCodec::decode(c.bytes, fit(c.fit_w, c.fit_h));
    ASSERT_TRUE(d) << c.what << ": " << d.error();
    EXPECT_EQ((*d)->width(), c.w) << c.what;
    EXPECT_EQ((*d)->height(), c.h) << c.what;
    // The first corner, the middle and a point near the far corner. The factor 0.99 keeps the
    // index inside the picture: 0.99 * 144 is cut to 142.
    for (Vec2 at : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{0.99f, 0.99f}}) {
      const Color32 got = (*d)->pixel(static_cast<int>(at.x * c.w), static_cast<int>(at.y * c.h));
      EXPECT_NEAR(got.r, c.colour.r, 3) << c.what;
      EXPECT_NEAR(got.g, c.colour.g, 3) << c.what;
      EXPECT_NEAR(got.b, c.colour.b, 3) << c.what;
      EXPECT_NEAR(got.a, c.colour.a, 1) << c.what;
    }
  }
}

// A clear pixel lends its block no colour, only its lack of cover.
TEST(ImageCodec, ScalingDownWeighsColoursByTheirAlpha) {
  Texture t(2, 1, PixelFormat::RGBA32);
  t.set_pixel(0, 0, {0, 255, 0, 0});
  t.set_pixel(1, 0, {255, 0, 0, 255});
  DecodedImage d = ImageCodec::decode(ImageCodec::encode_png(t).value(), fit(1, 1));
  ASSERT_TRUE(d) << d.error();
  // Red is weighted by 255 and green by 0, so the colour stays pure red; the alpha is the plain
  // mean, 127.5, rounded to 128. An unweighted mean would mix in green from the clear pixel.
  EXPECT_EQ((*d)->pixel(0, 0), (Color32{255, 0, 0, 128}));
}

TEST(ImageCodec, APictureBeyondItsBudgetIsRefusedBeforeDecodingAndItsBytesComeBack) {
  const std::vector<std::uint8_t> bomb = bytes_of(test_support::picture_bomb(4096, 4096));
  // Room for exactly one picture of 144 by 144 at four bytes a pixel, 82944 bytes.
  auto budget = std::make_shared<PictureBudget>(144 * 144 * 4);
  DecodedImage first = ImageCodec::decode(bomb, fit(144, 144, budget));
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(budget->used(), 144u * 144u * 4u);
  // The first picture is still held by first, so nothing is left for this one. The refusal must
  // also leave the used count as it was.
  DecodedImage second = ImageCodec::decode(bomb, fit(144, 144, budget));
  EXPECT_FALSE(second);
  EXPECT_EQ(second.error(),
            "picture refused: 4096 x 4096, shown at 144 x 144, needs 82944 bytes and the budget "
            "of decoded pictures (82944 bytes) has 0 bytes left");
  EXPECT_EQ(budget->used(), 144u * 144u * 4u);
  // Dropping the texture held in first gives its bytes back, which is what lets the third decode
  // succeed.
  first->reset();
  EXPECT_EQ(budget->used(), 0u);
  DecodedImage third = ImageCodec::decode(bomb, fit(144, 144, budget));
  EXPECT_TRUE(third) << third.error();
  DecodedImage broken = ImageCodec::decode(std::span(bomb).first(bomb.size() / 2), fit(10, 10));
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.error().find("could not decode picture"), std::string::npos) << broken.error();
}

}  // namespace
}  // namespace brenvale
