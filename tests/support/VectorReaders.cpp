// Running the SVG and PDF readers, and comparing pictures.
#include "support/VectorReaders.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

namespace {

// The quotes keep spaces and dollar signs from the shell; the path itself must not contain a
// single quote.
std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

}  // namespace

bool VectorReaders::have(const std::vector<std::string>& tools) {
  // The shell's exit status tells whether it finds the name; an empty list of tools counts as
  // present.
  for (const std::string& tool : tools)
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) return false;
  return true;
}

std::string VectorReaders::output_of(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // A failing command loses even the output it did print, so pdf_pages() then returns -1 and
  // pdf_images() no rows instead of working on half a listing.
  return pclose(p) == 0 ? out : std::string();
}

TexturePtr VectorReaders::render_svg(const std::filesystem::path& svg) {
  std::filesystem::path png = svg;
  // Appended, not swapped for the extension: "a.svg" becomes "a.svg.rsvg.png".
  png += ".rsvg.png";
  if (std::system(("rsvg-convert -o " + quoted(png) + " " + quoted(svg)).c_str()) != 0)
    return nullptr;
  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return ImageCodec::decode(bytes).value_or(nullptr);
}

int VectorReaders::pdf_pages(const std::filesystem::path& pdf) {
  std::istringstream info(output_of("pdfinfo " + quoted(pdf)));
  // For "Pages:   3" the text after the 6 characters of the label is "   3", and stoi skips the
  // spaces.
  for (std::string line; std::getline(info, line);)
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  return -1;
}

std::vector<std::vector<std::string>> VectorReaders::pdf_images(const std::filesystem::path& pdf) {
  std::istringstream list(output_of("pdfimages -list " + quoted(pdf)));
  std::vector<std::vector<std::string>> rows;
  int line_number = 0;
  for (std::string line; std::getline(list, line);) {
    if (++line_number <= 2) continue;
    std::istringstream words(line);
    // Splitting on runs of white space drops the column padding, so a row holds just its words.
    rows.emplace_back(std::istream_iterator<std::string>(words),
                      std::istream_iterator<std::string>());
  }
  return rows;
}

namespace {

// The channels' absolute differences (alpha composited on black) at a pixel: their sum, and
// the largest.
std::pair<int, int> apart(const Texture& a, const Texture& b, int x, int y) {
  // Integer arithmetic: 200 at alpha 128 gives 100. Fully transparent pixels become black whatever
  // colour they store, so they compare as equal.
  auto on_black = [](std::uint8_t v, std::uint8_t alpha) { return v * alpha / 255; };
  Color32 p = a.pixel(x, y), q = b.pixel(x, y);
  int sum = 0, most = 0;
  for (auto [u, v] : {std::pair{p.r, q.r}, {p.g, q.g}, {p.b, q.b}}) {
    int diff = std::abs(on_black(u, p.a) - on_black(v, q.a));
    sum += diff;
    most = std::max(most, diff);
  }
  return {sum, most};
}

bool same_size(const Texture& a, const Texture& b) {
  // Zero width is refused too, which keeps it out of the divisions by the pixel count.
  return a.width() == b.width() && a.height() == b.height() && a.width() > 0;
}

}  // namespace

PictureDifference VectorReaders::difference(const Texture& a, const Texture& b) {
  PictureDifference d;
  if (!same_size(a, b)) {
    // Far above the real ranges of 0 to 255 and 0 to 1, so a size mismatch cannot pass for a close
    // match.
    d.mean = d.far_share = 1e9;
    return d;
  }
  double total = 0;
  long far = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      auto [sum, most] = apart(a, b, x, y);
      total += sum;
      far += most > PictureDifference::kFar;
    }
  const double pixels = static_cast<double>(a.width()) * a.height();
  // Three channels per pixel: with two pixels, one equal and one black against white, the sum is
  // 765, the mean 765 / 6 = 127.5 and far_share 0.5.
  d.mean = total / (pixels * 3);
  d.far_share = static_cast<double>(far) / pixels;
  return d;
}

VectorReaders::Changes VectorReaders::difference_where_changed(const Texture& a, const Texture& b,
                                                               const Texture& base) {
  Changes c;
  if (!same_size(a, b) || !same_size(b, base)) {
    c.difference.mean = c.difference.far_share = 1e9;
    return c;
  }
  double total = 0;
  long far = 0, changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      // Only b against base selects the pixels. What a alone draws elsewhere is not counted, and a
      // change of exactly kFar is still no change.
      if (apart(b, base, x, y).second <= PictureDifference::kFar) continue;
      ++changed;
      auto [sum, most] = apart(a, b, x, y);
      total += sum;
      far += most > PictureDifference::kFar;
    }
  // Without a changed pixel the averages below would divide by zero.
  if (changed == 0) return c;
  c.difference.mean = total / (static_cast<double>(changed) * 3);
  c.difference.far_share = static_cast<double>(far) / static_cast<double>(changed);
  // Measured over the whole picture, unlike the two values above: with 400 of 10000 pixels changed
  // and 100 of those far apart, far_share is 0.25 and share 0.04.
  c.share = static_cast<double>(changed) / (static_cast<double>(a.width()) * a.height());
  return c;
}

}  // namespace brenvale
