// Text that is not UTF-8 reads with each malformed sequence as one U+FFFD, and valid text
// stays as it is.
#include "platform/core/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brenvale {
namespace {

struct Repair {
  const char* why;
  std::string in;
  std::string out;
};

TEST(Utf8, MalformedSequencesBecomeOneReplacementEach) {
  const std::string r = "\xEF\xBF\xBD";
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
  for (const Repair& c : cases) EXPECT_EQ(Utf8::valid(c.in), c.out) << c.why;
}

TEST(Utf8, DecodesAndEncodesCodePoints) {
  EXPECT_EQ(Utf8::decode("a\xFF\xD0\x96"), (std::u32string{U'a', U'\uFFFD', U'Ж'}));
  EXPECT_EQ(Utf8::encode(U'龍'), "龍");
  EXPECT_EQ(Utf8::encode(static_cast<char32_t>(0xD800)), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace brenvale
