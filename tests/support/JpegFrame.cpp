#include "support/JpegFrame.hpp"

namespace brenvale::test_support {

namespace {

// Start-of-frame markers are 0xC0 to 0xCF, less DHT (C4), JPG (C8) and DAC (CC).
bool is_frame(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

JpegFrame jpeg_frame(std::span<const std::uint8_t> b) {
  JpegFrame frame;
  std::size_t at = 2;  // past SOI
  while (at + 4 <= b.size() && b[at] == 0xFF) {
    const int marker = b[at + 1];
    const std::size_t length = b[at + 2] << 8 | b[at + 3];
    if (is_frame(marker)) {
      if (at + 10 > b.size()) return frame;
      frame.marker = marker;
      const std::size_t count = b[at + 9];
      for (std::size_t c = 0; c < count && at + 13 + 3 * c <= b.size(); ++c) {
        const std::uint8_t factors = b[at + 11 + 3 * c];
        frame.components.push_back({b[at + 10 + 3 * c], factors >> 4, factors & 0x0F});
      }
      return frame;
    }
    at += 2 + length;
  }
  return frame;
}

}  // namespace brenvale::test_support
