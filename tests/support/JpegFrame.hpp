// The frame header of a JPEG file as a decoder sees it: which start-of-frame marker it uses
// (0xC0 is baseline) and each component's sampling factors, read by walking the markers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace brenvale::test_support {

struct JpegFrame {
  int marker = 0;  // 0xC0 to 0xCF; 0 when the file has no frame header
  struct Component {
    int id, horizontal, vertical;
  };
  std::vector<Component> components;
};

JpegFrame jpeg_frame(std::span<const std::uint8_t> jpeg);

}  // namespace brenvale::test_support
