// Hex colour codes read and written.
#include "workspace/HexColour.hpp"

#include <algorithm>
#include <cmath>

namespace brenvale {

namespace {

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The character as the message shows it: printable ASCII as it is, quoted; anything else (a
// byte of a longer UTF-8 sequence, a control) is not printed.
std::string shown(char c) {
  if (c > ' ' && c < 127) return std::string(": '") + c + "'";
  return "";
}

}  // namespace

HexColour::Parsed HexColour::parse(std::string_view text) {
  std::string_view s = trimmed(text);
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.empty()) return {std::nullopt, "Type a colour: #RGB or #RRGGBB"};
  for (char c : s)
    if (digit(c) < 0) return {std::nullopt, "Not a hex digit" + shown(c)};
  if (s.size() != 3 && s.size() != 6)
    return {std::nullopt, "Use 3 or 6 digits, not " + std::to_string(s.size())};
  const bool short_form = s.size() == 3;
  auto channel = [&](int i) {
    int v = short_form ? digit(s[i]) * 17
                       : digit(s[2 * static_cast<std::size_t>(i)]) * 16 +
                             digit(s[2 * static_cast<std::size_t>(i) + 1]);
    return static_cast<float>(v) / 255.0f;
  };
  return {Color{channel(0), channel(1), channel(2), 1}, {}};
}

std::string HexColour::format(Color c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float v : {c.r, c.g, c.b}) {
    int byte = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

}  // namespace brenvale
