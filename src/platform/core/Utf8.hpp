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
  // True when text is well-formed: no stray bytes, overlong forms or surrogates.
  static bool is_valid(std::string_view text);
  // The bytes of the well-formed character at text[at] (at < text.size()); 0 when malformed.
  static std::size_t sequence(std::string_view text, std::size_t at);
  // The bytes of the control character at text[at]: a C0 control, DEL or a C1 control (U+0080
  // to U+009F, which some readers take for a line break); 0 when there is none.
  static std::size_t control(std::string_view text, std::size_t at);
  // The characters of text, each malformed sequence counted as one.
  static std::size_t count(std::string_view text);
  // The length of the longest start of text, at most most bytes, that does not end inside a
  // character, for cutting text to a size.
  static std::size_t whole_prefix(std::string_view text, std::size_t most);
};

}  // namespace brenvale
