/*
 * Checks that JpegScan can take a baseline JPEG apart and code its scan again. TurboJPEG makes the
 * input; read parses it and reports trouble through error(), which the tests look at before using
 * the tables, counts or headers. Coding with the tables just read must reproduce the original
 * bits, which shows that no coefficient was lost on the way. The refusal cases damage or vary a
 * good file and expect an exact reason for each.
 */
#include "platform/services/media/JpegScan.hpp"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <string>
#include <vector>

namespace brenvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture with flat areas, gradients and stripes of noise (whose edges leave long zero
// runs), coded by TurboJPEG with the standard tables.
Bytes turbojpeg(int width, int height, int subsampling, int flags = 0) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      const bool flat = (x / 16 + y / 16) % 3 == 0;
      const bool noisy = (y / 10) % 4 == 1;
      // The values wrap at 256: at x = 86 red falls from 255 to 2, which gives a sharp edge inside
      // the gradient.
      p[0] = static_cast<std::uint8_t>(flat ? 30 : x * 3);
      p[1] = static_cast<std::uint8_t>(noisy  ? (x * 2654435761u ^ y * 40503u) >> 13
                                       : flat ? 30
                                              : y * 4);
      p[2] = static_cast<std::uint8_t>(flat ? 220 : y * 5);
    }
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The rows are packed, hence pitch 0, and TurboJPEG allocates the output, which is copied into a
  // vector before tjFree.
  tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, subsampling, 100, flags);
  Bytes jpeg(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

// The bytes between the scan header and the end of image.
Bytes scan_data(const Bytes& jpeg, const JpegScan& scan) {
  const auto header =
      std::search(jpeg.begin(), jpeg.end(), scan.scan_header().begin(), scan.scan_header().end());
  // The last two bytes are the end-of-image marker, which code does not return.
  return Bytes(header + static_cast<long>(scan.scan_header().size()), jpeg.end() - 2);
}

TEST(JpegScan, CodingWithTheSameTablesGivesBackTheSameBits) {
  std::uint64_t zero_runs = 0;
  for (auto [width, height, subsampling] :
       {std::tuple{96, 64, TJSAMP_444}, {33, 17, TJSAMP_444}, {40, 24, TJSAMP_GRAY}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Bytes jpeg = turbojpeg(width, height, subsampling);
    const JpegScan scan = JpegScan::read(jpeg);
    ASSERT_EQ(scan.error(), "");
    std::string why;
    // The comparison covers byte stuffing and the padding of the last byte as well as the codes.
    EXPECT_EQ(scan.code(scan.tables(), why), scan_data(jpeg, scan));
    EXPECT_EQ(why, "");
    // Each block of each channel starts with one DC symbol.
    const int channels = subsampling == TJSAMP_GRAY ? 1 : 3;
    // The first two sets of counts are for DC symbols, and a picture may use one or both, so they
    // are added up. Partial blocks count as whole ones: 33 by 17 gives 5 * 3 blocks, times 3
    // channels, 45 symbols.
    std::uint64_t dc = 0;
    for (auto c : scan.counts()[0]) dc += c;
    for (auto c : scan.counts()[1]) dc += c;
    EXPECT_EQ(dc, static_cast<std::uint64_t>((width + 7) / 8) * ((height + 7) / 8) * channels);
    // In the AC counts the symbol 0xf0 stands for sixteen zeros in a row. The sum is checked after
    // the loop, since a single small picture need not hold such a run.
    zero_runs += scan.counts()[2][0xf0];
  }
  EXPECT_GT(zero_runs, 0u);  // the pictures held runs of sixteen zeros
}

TEST(JpegScan, TheHeadersLeaveOutTheTablesAndPointAtTheHeight) {
  const Bytes jpeg = turbojpeg(48, 200, TJSAMP_444);
  const JpegScan scan = JpegScan::read(jpeg);
  ASSERT_EQ(scan.error(), "");
  const Bytes& headers = scan.headers();
  EXPECT_EQ(headers[0], 0xff);
  EXPECT_EQ(headers[1], 0xd8);
  // The pair 0xff 0xc4 starts a Huffman table segment, so it must not turn up at any position.
  for (std::size_t i = 0; i + 1 < headers.size(); ++i)
    EXPECT_FALSE(headers[i] == 0xff && headers[i + 1] == 0xc4);
  // JPEG stores the height in two bytes, high byte first; 200 is 0 followed by 200.
  EXPECT_EQ(headers[scan.height_field()] << 8 | headers[scan.height_field() + 1], 200);
}

TEST(JpegScan, PicturesItCannotCodeAgainAreRefusedWithAReason) {
  const Bytes good = turbojpeg(64, 64, TJSAMP_444);
  Bytes with_restarts = good;
  const Bytes restart_interval = {0xff, 0xdd, 0x00, 0x04, 0x00, 0x02};
  // Two bytes in is just behind the start-of-image marker, where a new segment can stand without
  // splitting another.
  with_restarts.insert(with_restarts.begin() + 2, restart_interval.begin(), restart_interval.end());
  Bytes all_ones = good;  // stuffed 0xff bytes: ones are no code, JPEG keeps them free
  // Starting a third of the way in leaves the headers whole, so the fault lies in the scan data.
  // The bound keeps the last two bytes, the end-of-image marker, as they were.
  for (std::size_t i = good.size() / 3; i + 3 < all_ones.size(); i += 2) {
    all_ones[i] = 0xff;
    all_ones[i + 1] = 0x00;
  }
  const std::pair<Bytes, const char*> cases[] = {
      {turbojpeg(64, 64, TJSAMP_420), "only 4:4:4 pictures can be coded again"},
      {turbojpeg(64, 64, TJSAMP_444, TJFLAG_PROGRESSIVE), "only baseline JPEG can be coded again"},
      {with_restarts, "restart markers are not supported"},
      {Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3)),
       "the scan ends early"},
      {Bytes(good.begin(), good.begin() + 300), "a segment runs past the end"},
      {Bytes(good.begin(), good.begin() + 2), "not a JPEG"},
      {all_ones, "the scan is damaged"},
      {Bytes(40, 0x42), "not a JPEG"},
  };
  // The two cuts separate the reasons: two thirds of the file ends inside the scan, while 300
  // bytes end inside a header segment.
  for (const auto& [bytes, why] : cases) EXPECT_EQ(JpegScan::read(bytes).error(), why);
}

}  // namespace
}  // namespace brenvale
