// Baseline JPEG (4:4:4) with Huffman tables optimised for the whole picture, coded in strips
// on several threads and joined between restart markers; the pixels decode exactly as from
// libjpeg's own single-pass encode.
#pragma once

#include "platform/core/Texture.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

struct JpegStrips {
  int rows = 0;     // pixel rows a strip (rounded to whole blocks); 0 picks from the size
  int threads = 0;  // 0 takes the cores the process may use, at most eight
};

class JpegEncoder {
 public:
  // quality 1 to 100. A picture of one strip is coded in one pass on the calling thread.
  static EncodedImage encode(const Texture& texture, int quality, JpegStrips strips = {});
};

}  // namespace brenvale
