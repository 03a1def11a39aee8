// Text inside PNG files: an iTXt chunk (UTF-8, zlib-compressed) placed before IEND, and read
// back by its keyword. Reading walks the chunks without decoding the picture, checks each
// length against the file and the chunk's CRC, and inflates at most max_bytes, so a small
// file that would inflate to gigabytes costs only what is kept. Nothing here throws. (PngWriter
// writes plain chunks as it encodes; this adds a compressed one to a file already encoded, as
// the gallery saver and the capture service have it, and reads every kind.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenvale {

struct PngTextChunkRead {
  std::string text;   // the chunk's text
  std::string error;  // why a chunk of the keyword was refused; empty when there was none
  bool found = false;
};

class PngTextChunks {
 public:
  // A keyword is 1 to 79 Latin-1 characters.
  static constexpr std::size_t kMaxKeyword = 79;

  // png with a compressed iTXt chunk of keyword holding text, before its IEND chunk; empty
  // when png is not a PNG file that ends in IEND, or the keyword is not one.
  static std::vector<std::uint8_t> with_text(std::span<const std::uint8_t> png,
                                             std::string_view keyword, std::string_view text);
  // The text of the first tEXt, zTXt or iTXt chunk of keyword. Not found (and no error) when
  // there is none; an error when the file is not a PNG, a chunk is cut short or damaged, or
  // the text is larger than max_bytes.
  static PngTextChunkRead read(std::span<const std::uint8_t> png, std::string_view keyword,
                               std::size_t max_bytes);
};

}  // namespace brenvale
