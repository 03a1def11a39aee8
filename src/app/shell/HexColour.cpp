/*
 * Converts hex colour text to an opaque Color with channels from 0 to 1, and words the message for
 * text that parse rejects.
 */
#include "app/shell/HexColour.hpp"

#include <string>

namespace brenvale {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> HexColour::parse(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6) return std::nullopt;
  // "#RGB" doubles each digit, as CSS does: #F80 is #FF8800.
  const std::size_t width = text.size() / 3;
  float channel[3];
  for (std::size_t i = 0; i < 3; ++i) {
    int value = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      // With width 1 both passes read the same character, which doubles it: "8" gives 8 * 16 + 8 =
      // 136, as "88" would.
      int d = hex_digit(text[i * width + (width == 2 ? k : 0)]);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    channel[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], 1};
}

std::string HexColour::fault(std::string_view text) {
  std::string shown;
  // Control bytes become "?" to keep the message on one line. The unsigned cast stops UTF-8 bytes
  // from comparing as negative where char is signed.
  for (char c : text) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return "\"" + shown + "\" is not a hex colour (#RRGGBB or #RGB, for example #FFD700)";
}

}  // namespace brenvale
