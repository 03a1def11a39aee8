// UTF-8 text: its code points, a code point's bytes, and text made valid. Text from outside
// (a downloaded document, a file name) may hold bytes that are not UTF-8; each malformed
// sequence reads as U+FFFD, as Unicode recommends (its longest ill-formed part is one).
#pragma once

#include <string>
#include <string_view>

namespace brenvale {

class Utf8 {
 public:
  // Code points of text; malformed bytes become U+FFFD.
  static std::u32string decode(std::string_view text);
  // UTF-8 of one code point; U+FFFD for a surrogate or a value beyond U+10FFFF.
  static std::string encode(char32_t c);
  // text with its malformed sequences as U+FFFD; valid text comes back as it is.
  static std::string valid(std::string_view text);
};

}  // namespace brenvale
