// Escaping text a character at a time.
#include "app/shell/TerminalText.hpp"

#include "app/shell/LogoFileName.hpp"

namespace brenvale {

namespace {

// \x1b for a byte, \u0085 for a code point.
std::string hex_escape(char kind, unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = {'\\', kind};
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
  return out;
}

// The code point of the well-formed sequence of n bytes at s.
char32_t code_point(std::string_view s, std::size_t n) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(s[0]) & kLeadMask[n];
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
  return c;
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
    const std::size_t n = LogoFileName::utf8_sequence(text, i);
    if (n == 0) {
      out += hex_escape('x', static_cast<unsigned char>(text[i]), 2);
      ++i;
      continue;
    }
    const char32_t c = code_point(text.substr(i, n), n);
    if (is_control(c) || c == '\\')
      out += escape_of(c);
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace brenvale
