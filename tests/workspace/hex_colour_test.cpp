/*
 * Checks both directions of the hex colour code: parse turns text into a colour, format turns a
 * colour into text. A successful parse carries a colour and an empty error, a refused one carries
 * no colour and a message for the user. The tables fix the accepted spellings and the exact
 * wording of each refusal, and the last test sends codes through parse and format and expects them
 * back unchanged.
 */
#include "workspace/HexColour.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(HexColour, ReadsTheLongAndTheShortForms) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  const Case cases[] = {
      {"#FF8800", {255, 136, 0, 255}}, {"#ff8800", {255, 136, 0, 255}},
      {"ff8800", {255, 136, 0, 255}},  {"  #0a1B2c ", {10, 27, 44, 255}},
      {"#000000", {0, 0, 0, 255}},     {"#FFFFFF", {255, 255, 255, 255}},
      {"#F80", {255, 136, 0, 255}},  // each short digit stands for itself twice
      {"#abc", {170, 187, 204, 255}},  {"123", {17, 34, 51, 255}},
  };
  for (const Case& c : cases) {
    HexColour::Parsed p = HexColour::parse(c.text);
    ASSERT_TRUE(p.colour) << c.text << ": " << p.error;
    EXPECT_EQ(to_color32(*p.colour), c.expected) << c.text;
    EXPECT_EQ(p.colour->a, 1.0f) << c.text;
    EXPECT_TRUE(p.error.empty()) << c.text;
  }
}

TEST(HexColour, RefusesWhatIsNotAColourAndSaysWhy) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Digits are checked before they are counted: "0x123456" has eight characters but is refused for
  // its 'x', not for its length. One leading '#' is dropped, so the second one in "##123456" is a
  // bad digit. A space or a non-ASCII character is refused without being quoted in the message.
  const Case cases[] = {
      {"", "Type a colour: #RGB or #RRGGBB"},
      {"   ", "Type a colour: #RGB or #RRGGBB"},
      {"#", "Type a colour: #RGB or #RRGGBB"},
      {"#GG0000", "Not a hex digit: 'G'"},
      {"#12 456", "Not a hex digit"},
      {"#12345z", "Not a hex digit: 'z'"},
      {"##123456", "Not a hex digit: '#'"},
      {"#-12", "Not a hex digit: '-'"},
      {"0x123456", "Not a hex digit: 'x'"},
      {"#12é456", "Not a hex digit"},
      {"#1", "Use 3 or 6 digits, not 1"},
      {"#12", "Use 3 or 6 digits, not 2"},
      {"#1234", "Use 3 or 6 digits, not 4"},
      {"#12345", "Use 3 or 6 digits, not 5"},
      {"#1234567", "Use 3 or 6 digits, not 7"},
      {"#12345678", "Use 3 or 6 digits, not 8"},  // no alpha digits
  };
  for (const Case& c : cases) {
    HexColour::Parsed p = HexColour::parse(c.text);
    EXPECT_FALSE(p.colour) << c.text;
    EXPECT_EQ(p.error, c.error) << c.text;
  }
}

TEST(HexColour, ReadsTheFormsPeopleWriteOnACommandLine) {
  struct Case {
    const char* text;
    Color colour;
  } good[] = {
      {"#FFFFFF", {1, 1, 1, 1}},
      {"ff0000", {1, 0, 0, 1}},
      {"#0f0", {0, 1, 0, 1}},
      {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
  };
  for (const Case& c : good) EXPECT_EQ(HexColour::parse(c.text).colour, c.colour) << c.text;
  for (const char* bad :
       {"", "#", "#GG0000", "#12345", "#1234567", "red", "#12 456", "0x123456", "#FFFFFFFF"})
    EXPECT_EQ(HexColour::parse(bad).colour, std::nullopt) << bad;
}

TEST(HexColour, ANulInsideTheCodeIsRefused) {
  const char code[] = {'#', '1', '2', '\0', '4', '5', '6'};
  // The explicit size hands over all seven bytes. As a plain C string the code would end after
  // "#12" and be refused for having two digits, with the NUL never read.
  EXPECT_FALSE(HexColour::parse(std::string_view(code, sizeof code)).colour);
}

TEST(HexColour, WritesSixCapitalDigitsRoundedAndClamped) {
  EXPECT_EQ(HexColour::format({1, 136 / 255.0f, 0, 1}), "#FF8800");
  // 0.5 * 255 = 127.5 rounds up to 128 (80), 0.2 * 255 = 51 (33) and 0.999 * 255 = 254.7 rounds to
  // 255 (FF). The alpha of 0.3 is not written.
  EXPECT_EQ(HexColour::format({0.5f, 0.2f, 0.999f, 0.3f}), "#8033FF");
  EXPECT_EQ(HexColour::format({-1, 2, 0.0f, 1}), "#00FF00");
  for (const char* code : {"#0A1B2C", "#FFFFFF", "#000000", "#7F8081"})
    EXPECT_EQ(HexColour::format(*HexColour::parse(code).colour), code);
}

}  // namespace
}  // namespace brenvale
