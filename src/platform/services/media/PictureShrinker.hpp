// Scales a picture down while its rows arrive, top first: each pixel of the smaller picture
// is the average of the block of pixels that falls on it (colours weighted by their alpha, so
// clear pixels lend no colour to an edge). Only one row of sums is kept, so a picture read
// row by row never needs its full size in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Texture.hpp"

namespace brenvale {

class PictureShrinker {
 public:
  // Rows of width pixels, height of them, in out's format; out is at most as large.
  PictureShrinker(int width, int height, Texture& out);

  // The next row, width pixels in out's format.
  void add_row(const std::uint8_t* row);
  // Each row of a whole picture of width x height in out's format.
  void add_rows(const std::uint8_t* rows);

  // width x height scaled down into fit_width x fit_height, the aspect kept, at least a pixel
  // a side; never larger than it was. A side of fit 0 or less bounds nothing.
  static void fit(int& width, int& height, int fit_width, int fit_height);

 private:
  void write_row();

  int width_;
  int height_;
  Texture& out_;
  int channels_;
  int rows_in_ = 0;
  int row_out_ = 0;
  std::vector<int> column_;          // the out column of each source column
  std::vector<std::uint64_t> sums_;  // per out pixel: weighted colours, alpha (RGBA), count
};

}  // namespace brenvale
