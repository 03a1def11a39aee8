// Base64 (RFC 4648, with padding), for binary data carried inside JSON text: a kept design's
// emblem picture. Decoding takes the standard alphabet only, no line breaks or spaces.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

class Base64 {
 public:
  static std::string encode(std::span<const std::uint8_t> bytes);
  // Empty when text is not base64 throughout (a stray character, a wrong length or padding).
  static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace brenvale
