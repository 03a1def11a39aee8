// Text that is not UTF-8 reads with each malformed sequence as one U+FFFD, and valid text
// stays as it is.
#include "platform/core/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace brenvale {
namespace {

// One case: a label printed when it fails, the input bytes, and the text expected after repair.
struct Repair {
  const char* why;
  std::string in;
  std::string out;
};

TEST(Utf8, MalformedSequencesBecomeOneReplacementEach) {
  const std::string r = "\xEF\xBF\xBD";
  // Bytes that could begin a valid character are replaced together, so the cut E9 BE gives one
  // mark. C0 never starts a character, A0 cannot follow ED and 90 cannot follow F4, so there each
  // byte gets its own mark. The NUL case passes a length because a plain literal would end at the
  // NUL.
  const Repair cases[] = {
      {"plain", "Fire", "Fire"},
      {"other scripts", "Ночь 龍 \xF0\x9F\x90\xBA", "Ночь 龍 \xF0\x9F\x90\xBA"},
      {"a lone byte", "Fire\xFF", "Fire" + r},
      {"a continuation alone", "a\x80z", "a" + r + "z"},
      {"cut at the end", "ab\xE9\xBE", "ab" + r},
      {"an overlong form", "\xC0\xAF", r + r},
      {"a surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"a NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Repair& c : cases) {
    EXPECT_EQ(Utf8::valid(c.in), c.out) << c.why;
    // Text is valid exactly when repair leaves it unchanged.
    EXPECT_EQ(Utf8::is_valid(c.in), c.in == c.out) << c.why;
  }
}

TEST(Utf8, ACutEndsBetweenCharacters) {
  const std::string text = "a龍\xF0\x9F\x90\xBAz";  // 1, 3, 4 and 1 bytes
  // Characters start at bytes 0, 1, 4 and 8. A limit of 7 falls inside the one at 4, so 4 bytes
  // are kept; a limit of 50 is past the end and keeps all 9.
  const std::pair<std::size_t, std::size_t> cuts[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4},
                                                      {7, 4}, {8, 8}, {9, 9}, {50, 9}};
  for (auto [most, kept] : cuts) EXPECT_EQ(Utf8::whole_prefix(text, most), kept) << most;
  EXPECT_EQ(Utf8::sequence(text, 1), 3u);
  EXPECT_EQ(Utf8::sequence(text, 2), 0u);        // inside a character
  EXPECT_EQ(Utf8::sequence("\xE9\xBE", 0), 0u);  // cut short
  EXPECT_EQ(Utf8::count(text), 4u);
  // A malformed byte counts as one character, like the mark that replaces it.
  EXPECT_EQ(Utf8::count("a\xFF"), 2u);
}

TEST(Utf8, AControlCharacterIsOneOfC0DelOrC1WithItsBytes) {
  // C1 is C2 80 to C2 9F, so C2 A0 is just past it. C1 85 and E0 82 85 are overlong forms and must
  // not pass for controls.
  const std::pair<std::string, std::size_t> cases[] = {
      {"\n", 1},           {"\x1B[", 1},    {"\x7F", 1},     {"\xC2\x80", 2},    {"\xC2\x85", 2},
      {"\xC2\x9F", 2},     {"\xC2\xA0", 0}, {"\xC2", 0},     {"\x85", 0},        {" ", 0},
      {"\xE2\x80\xA8", 0}, {"a", 0},        {"\xC1\x85", 0}, {"\xE0\x82\x85", 0}};
  for (const auto& [text, bytes] : cases) EXPECT_EQ(Utf8::control(text, 0), bytes) << text;
  EXPECT_EQ(Utf8::control("a\xC2\x85", 1), 2u);
  EXPECT_EQ(Utf8::control("a\xC2\x85", 2), 0u);  // inside a character
}

TEST(Utf8, DecodesAndEncodesCodePoints) {
  EXPECT_EQ(Utf8::decode("a\xFF\xD0\x96"), (std::u32string{U'a', U'\uFFFD', U'Ж'}));
  EXPECT_EQ(Utf8::encode(U'龍'), "龍");
  // A surrogate has no UTF-8 form, so U+FFFD is written instead.
  EXPECT_EQ(Utf8::encode(static_cast<char32_t>(0xD800)), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace brenvale
