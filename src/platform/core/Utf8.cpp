// UTF-8 through ICU's walkers, the one reading of malformed bytes in the tree.
#include "platform/core/Utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace brenvale {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Calls each(code point or negative for a malformed sequence, its bytes) along text.
template <class Each>
void walk(std::string_view text, Each each) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    // Moves i past at least one byte even when the sequence is malformed, so the loop ends. For
    // the bytes 41 C3 it gives U+0041 with one byte, then a negative c with the cut-off C3.
    U8_NEXT(s, i, length, c);
    each(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
}

}  // namespace

std::u32string Utf8::decode(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so this is enough for any text.
  out.reserve(text.size());
  walk(text, [&](UChar32 c, std::string_view) {
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  });
  return out;
}

std::string Utf8::encode(char32_t c) {
  std::uint8_t bytes[U8_MAX_LENGTH];
  int32_t n = 0;
  UBool error = false;
  U8_APPEND(bytes, n, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
  if (error) return std::string(kReplacement);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

std::string Utf8::valid(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Well-formed bytes are copied as they stand. A malformed byte can grow to the three of U+FFFD,
  // so out may pass the reserved size.
  walk(text, [&](UChar32 c, std::string_view bytes) { out += c < 0 ? kReplacement : bytes; });
  return out;
}

bool Utf8::is_valid(std::string_view text) {
  bool valid = true;
  walk(text, [&](UChar32 c, std::string_view) { valid = valid && c >= 0; });
  return valid;
}

std::size_t Utf8::sequence(std::string_view text, std::size_t at) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
  return c < 0 ? 0 : static_cast<std::size_t>(i) - at;
}

std::size_t Utf8::control(std::string_view text, std::size_t at) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  auto i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(s, i, static_cast<int32_t>(text.size()), c);
  // A malformed sequence has a negative c and fails both ranges. U+0085, stored as C2 85, gives 2,
  // while a lone byte 85 gives 0.
  const bool control = (c >= 0 && c < 0x20) || (c >= 0x7F && c <= 0x9F);
  return control ? static_cast<std::size_t>(i) - at : 0;
}

std::size_t Utf8::count(std::string_view text) {
  std::size_t n = 0;
  walk(text, [&](UChar32, std::string_view) { ++n; });
  return n;
}

std::size_t Utf8::whole_prefix(std::string_view text, std::size_t most) {
  // Past this check text[most], the first byte cut off, exists. While it is a continuation byte
  // the cut lies inside a character and steps back: for 61 C3 A9 and most 2, A9 moves it to 1,
  // where C3 starts a character, so only 61 is kept.
  if (most >= text.size()) return text.size();
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
  return most;
}

}  // namespace brenvale
