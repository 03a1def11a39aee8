// Block averages of a picture's rows.
#include "platform/services/media/PictureShrinker.hpp"

#include <algorithm>
#include <cmath>

namespace brenvale {

namespace {

// Per out pixel: R, G, B (times alpha for RGBA), then alpha for RGBA, then the count.
constexpr int kSlots = 5;

}  // namespace

PictureShrinker::PictureShrinker(int width, int height, Texture& out)
    : width_(width),
      height_(height),
      out_(out),
      channels_(out.channels()),
      column_(static_cast<std::size_t>(std::max(0, width))),
      sums_(static_cast<std::size_t>(out.width()) * kSlots) {
  // Maps source columns to out columns once, by flooring: 5 columns onto 2 give 0, 0, 0, 1, 1. The
  // product is taken in 64 bits so that it cannot overflow.
  for (int x = 0; x < width_; ++x)
    column_[static_cast<std::size_t>(x)] =
        static_cast<int>(static_cast<std::int64_t>(x) * out.width() / width_);
}

void PictureShrinker::add_row(const std::uint8_t* row) {
  if (rows_in_ >= height_) return;
  const bool alpha = channels_ == 4;
  for (int x = 0; x < width_; ++x, row += channels_) {
    std::uint64_t* s =
        &sums_[static_cast<std::size_t>(column_[static_cast<std::size_t>(x)]) * kSlots];
    // RGB pixels weigh 1 each, so s[3] then equals the count and write_row() can divide by it for
    // either format.
    const std::uint64_t a = alpha ? row[3] : 1;
    s[0] += row[0] * a;
    s[1] += row[1] * a;
    s[2] += row[2] * a;
    s[3] += a;
    s[4] += 1;
  }
  ++rows_in_;
  // The out row the next source row falls on; when it changes, the current block is complete. With
  // 5 rows onto 2 it runs 0, 0, 1, 1, 2, so rows are written after the third and the fifth. Since
  // out is no taller than the source, it steps by at most one and skips no out row.
  const int next_out =
      static_cast<int>(static_cast<std::int64_t>(rows_in_) * out_.height() / height_);
  if (rows_in_ == height_ || next_out != row_out_) write_row();
  row_out_ = next_out;
}

void PictureShrinker::add_rows(const std::uint8_t* rows) {
  const std::size_t stride = static_cast<std::size_t>(width_) * channels_;
  for (int y = 0; y < height_; ++y) add_row(rows + static_cast<std::size_t>(y) * stride);
}

void PictureShrinker::write_row() {
  if (row_out_ >= out_.height()) return;
  std::uint8_t* out = out_.data() + static_cast<std::size_t>(row_out_) * out_.stride();
  for (int x = 0; x < out_.width(); ++x, out += channels_) {
    std::uint64_t* s = &sums_[static_cast<std::size_t>(x) * kSlots];
    const std::uint64_t weight = s[3];
    // Half the divisor is added to round to nearest. An opaque red and a clear pixel give red
    // 65025 / 255 = 255 and alpha (255 + 1) / 2 = 128; a wholly clear block has weight 0 and gets
    // black.
    for (int c = 0; c < 3; ++c)
      out[c] = static_cast<std::uint8_t>(weight ? (s[c] + weight / 2) / weight : 0);
    if (channels_ == 4 && s[4]) out[3] = static_cast<std::uint8_t>((s[3] + s[4] / 2) / s[4]);
    // The sums are shared by all out rows, so they must be zero before the next block starts.
    std::fill(s, s + kSlots, 0);
  }
}

void PictureShrinker::fit(int& width, int& height, int fit_width, int fit_height) {
  double scale = 1;
  if (fit_width > 0 && width > fit_width) scale = std::min(scale, double(fit_width) / width);
  if (fit_height > 0 && height > fit_height) scale = std::min(scale, double(fit_height) / height);
  if (scale >= 1) return;
  auto side = [scale](int& side_of, int bound) {
    const int scaled = static_cast<int>(std::lround(side_of * scale));
    // Rounding can reach 0 or pass the bound, hence the clamp: 1000 x 2 into 100 x 100 scales by
    // 0.1 to 100 x 0, which becomes 100 x 1.
    side_of = std::clamp(scaled, 1, bound > 0 ? std::min(bound, side_of) : side_of);
  };
  side(width, fit_width);
  side(height, fit_height);
}

}  // namespace brenvale
