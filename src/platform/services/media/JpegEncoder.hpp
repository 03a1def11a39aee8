// Baseline JPEG (4:4:4) coded by libjpeg-turbo in one call, its Huffman tables optimised for
// the picture (optimize_coding), on the calling thread: the saver's worker calls it.
#pragma once

#include "platform/core/Texture.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

class JpegEncoder {
 public:
  // quality 1 to 100; RGB24 or RGBA32 (alpha dropped). A failure comes back as text.
  static EncodedImage encode(const Texture& texture, int quality);
};

}  // namespace brenvale
