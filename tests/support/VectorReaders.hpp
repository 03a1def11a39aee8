// What other programs make of an SVG or a PDF: rsvg-convert's picture of an SVG, and poppler's
// page count, text and list of pictures of a PDF; and how far two pictures are apart. The
// tools are found on PATH; a test without them skips.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Texture.hpp"

namespace brenvale {

// How two pictures of one size differ, channel by channel over RGB (alpha composited on black).
struct PictureDifference {
  double mean = 0;       // mean absolute difference, 0 to 255
  double far_share = 0;  // share of pixels with a channel more than kFar apart
  static constexpr int kFar = 64;
};

class VectorReaders {
 public:
  // True when every tool named is on PATH.
  static bool have(const std::vector<std::string>& tools);
  // The standard output of a command run through the shell; empty on a failure.
  static std::string output_of(const std::string& command);
  // The SVG as rsvg-convert draws it at its own size, into a PNG beside it; null on failure.
  static TexturePtr render_svg(const std::filesystem::path& svg);
  // pdfinfo's page count.
  static int pdf_pages(const std::filesystem::path& pdf);
  // The rows of `pdfimages -list` (after its two heading lines), as its words.
  static std::vector<std::vector<std::string>> pdf_images(const std::filesystem::path& pdf);
  static PictureDifference difference(const Texture& a, const Texture& b);
};

}  // namespace brenvale
