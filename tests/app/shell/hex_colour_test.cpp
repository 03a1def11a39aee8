// Colours as written on the command line.
#include "app/shell/HexColour.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brenvale {
namespace {

// The # is optional, letter case doesn't matter, and three digits are doubled, so #0f0 reads as
// 00ff00. Alpha comes out as 1 in these forms, and eight digits are refused like the other bad
// ones.
TEST(HexColour, ReadsTheFormsPeopleWrite) {
  struct Case {
    const char* text;
    Color colour;
  } good[] = {
      {"#FFFFFF", {1, 1, 1, 1}},
      {"ff0000", {1, 0, 0, 1}},
      {"#0f0", {0, 1, 0, 1}},
      {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
  };
  for (const Case& c : good) EXPECT_EQ(HexColour::parse(c.text), c.colour) << c.text;
  for (const char* bad :
       {"", "#", "#GG0000", "#12345", "#1234567", "red", "#12 456", "0x123456", "#FFFFFFFF"})
    EXPECT_EQ(HexColour::parse(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace brenvale
