// Writes a texture as a PNG file: each row filtered by the heuristic libpng uses (of None, Sub
// and Up, the filter whose bytes sum smallest as signed values), the whole picture deflated at
// once by libdeflate, which writes the same zlib stream several times faster than zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Result.hpp"
#include "platform/core/Texture.hpp"

namespace brenvale {

class PngWriter {
 public:
  // RGB24 or RGBA32 (alpha kept): the whole file, or why not.
  static Result<std::vector<std::uint8_t>> write(const Texture& texture);
  // The RGB of RGBA32 pixels (their alpha left out), byte for byte the file write() makes of
  // the same pixels as RGB24. The rows are filtered into the pixels' own memory, which the
  // filtered rows, a byte a pixel shorter, always fit: no second full-size buffer is made.
  static Result<std::vector<std::uint8_t>> write_rgb(Texture&& rgba);

 private:
  static void filter_rows(const Texture& texture, std::vector<std::uint8_t>& filtered);
  static std::span<const std::uint8_t> filter_rgb_in_place(Texture& rgba);
  // The file of width x height pixels (RGB, else RGBA) whose filtered rows are given.
  static Result<std::vector<std::uint8_t>> assemble(int width, int height, bool rgb,
                                                    std::span<const std::uint8_t> filtered);
  static void chunk(std::vector<std::uint8_t>& out, const char type[4],
                    std::span<const std::uint8_t> data);
};

}  // namespace brenvale
