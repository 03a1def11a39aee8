/*
 * Feeds Range header texts and file sizes straight into ByteRange::parse, with no server involved,
 * and compares the kind, first byte and length that come back.
 */
#include "server/ByteRange.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

using Kind = ByteRange::Kind;

// 18446744073709551615 is the largest 64-bit number: as an end it is clipped to the file, as a
// start it is unsatisfiable, and one more no longer fits and means the whole file.
TEST(ByteRange, ASingleRangeIsClippedToTheFileAndAnythingElseMeansTheWholeFile) {
  struct Case {
    const char* header;
    std::uint64_t size;
    Kind kind;
    // Both stay 0 unless the kind is part.
    std::uint64_t first, length;
  } cases[] = {
      {"bytes=0-0", 10, Kind::part, 0, 1},
      {"bytes=-20", 10, Kind::part, 0, 10},
      {"bytes=0-18446744073709551615", 10, Kind::part, 0, 10},
      {"BYTES=1-2", 10, Kind::part, 1, 2},
      {"  bytes= 1-2 ", 10, Kind::part, 1, 2},
      {"bytes=0-", 0, Kind::unsatisfiable, 0, 0},
      {"bytes=-5", 0, Kind::unsatisfiable, 0, 0},
      {"bytes=18446744073709551615-", 10, Kind::unsatisfiable, 0, 0},
      {"bytes=18446744073709551616-", 10, Kind::whole, 0, 0},
      {"bytes=+1-2", 10, Kind::whole, 0, 0},
      {"bytes=1 -2", 10, Kind::whole, 0, 0},
      {"bytes=-", 10, Kind::whole, 0, 0},
      {"bytes=1", 10, Kind::whole, 0, 0},
      {"bytes=", 10, Kind::whole, 0, 0},
      {"bytes=1-2,", 10, Kind::whole, 0, 0},
      {"bytesx=1-2", 10, Kind::whole, 0, 0},
      {"", 10, Kind::whole, 0, 0},
  };
  for (const Case& one : cases) {
    const ByteRange range = ByteRange::parse(one.header, one.size);
    EXPECT_EQ(range.kind, one.kind) << '"' << one.header << '"';
    EXPECT_EQ(range.first, one.first) << '"' << one.header << '"';
    EXPECT_EQ(range.length, one.length) << '"' << one.header << '"';
  }
}

}  // namespace
}  // namespace brenvale
