// The one scan of a baseline JPEG read as its Huffman symbols, so that it can be coded again
// with other tables, bit for bit the same coefficients. It reads what libjpeg writes for our
// pictures: 4:4:4 (or one channel), one interleaved scan, no restart markers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/services/media/HuffmanTable.hpp"

namespace brenvale {

class JpegScan {
 public:
  // Table slots: DC 0, DC 1, AC 0, AC 1.
  using Tables = std::array<HuffmanTable, 4>;
  using Counts = std::array<HuffmanTable::Counts, 4>;

  // The picture's scan; error() says why when it cannot be read.
  static JpegScan read(std::span<const std::uint8_t> jpeg);

  const std::string& error() const { return error_; }
  // How often each symbol of each table occurs in the scan, and the tables it was coded with
  // (empty where the picture has none).
  const Counts& counts() const { return counts_; }
  const Tables& tables() const { return found_; }
  // The start of image and every segment before the scan but the Huffman tables and the
  // restart interval, as they stand; the frame header's height at height_field().
  const std::vector<std::uint8_t>& headers() const { return headers_; }
  std::size_t height_field() const { return height_field_; }
  // The scan's own header segment.
  const std::vector<std::uint8_t>& scan_header() const { return scan_header_; }

  // The scan's data coded with tables, which must give every symbol it uses a code; the last
  // byte is padded with ones. Empty with why set when a symbol has no code.
  std::vector<std::uint8_t> code(const Tables& tables, std::string& why) const;

 private:
  bool read_segments(std::span<const std::uint8_t> jpeg, std::size_t& data);
  bool read_frame(std::span<const std::uint8_t> body);
  bool read_tables(std::span<const std::uint8_t> body);
  bool read_scan_header(std::span<const std::uint8_t> body);
  bool read_data(std::span<const std::uint8_t> data);
  bool fail(std::string why);

  std::string error_;
  Counts counts_{};
  Tables found_{};  // the tables the scan was coded with
  std::array<bool, 4> have_{};
  std::vector<std::uint8_t> headers_;
  std::size_t height_field_ = 0;
  std::vector<std::uint8_t> scan_header_;
  int width_ = 0, height_ = 0, components_ = 0;
  std::array<std::uint32_t, 4> dc_of_{}, ac_of_{};  // each scan component's table slots
  int scan_components_ = 0;
  // One entry a symbol: slot << 29 | symbol << 21 | extra bit count << 16 | extra bits.
  std::vector<std::uint32_t> symbols_;
};

}  // namespace brenvale
