// Escaping text a character at a time.
#include "app/shell/TerminalText.hpp"

#include "platform/core/Utf8.hpp"

namespace brenvale {

namespace {

// \x1b for a byte, \u0085 for a code point.
std::string hex_escape(char kind, unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = {'\\', kind};
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
  return out;
}

std::string escape_of(char32_t c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\\':
      return "\\\\";
    default:
      return c < 0x80 ? hex_escape('x', c, 2) : hex_escape('u', c, 4);
  }
}

// The C0 controls, DEL and the C1 controls.
bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string TerminalText::escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8::sequence(text, i);
    if (n == 0) {
      out += hex_escape('x', static_cast<unsigned char>(text[i]), 2);
      ++i;
      continue;
    }
    const char32_t c = Utf8::decode(text.substr(i, n))[0];
    if (is_control(c) || c == '\\')
      out += escape_of(c);
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace brenvale
