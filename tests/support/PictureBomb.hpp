// A hostile picture made on the spot: a PNG of a few kilobytes that declares a large size.
// It is whole and valid (one-bit grey, every pixel black), so only its size is the attack:
// read at the size it declares it takes width x height x 4 bytes.
#pragma once

#include <string>

namespace brenvale::test_support {

// The PNG's bytes; interlaced (Adam7) when asked.
std::string picture_bomb(int width, int height, bool interlaced = false);

}  // namespace brenvale::test_support
