// PNG chunks, row filters and the one deflate.
#include "platform/services/media/PngWriter.hpp"

#include <libdeflate.h>

#include <array>
#include <cstring>
#include <memory>

namespace brenvale {

namespace {

// A balance of speed and size: level 6 of libdeflate is smaller than zlib's default level and
// still several times faster.
constexpr int kLevel = 6;
// Rows are tried with None (0), Sub (1) and Up (2): on logos the Average and Paeth filters made
// the files no smaller and took a third of the writing time.
constexpr int kLastFilter = 2;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The byte's weight in the heuristic: its distance from zero as a signed value.
inline std::uint32_t weight(std::uint8_t v) {
  return v < 128 ? v : 256u - v;
}

// Row filtered into out (the type byte first), predict(left, up, up-left) giving each byte's
// guess; the sum of the filtered bytes' weights. The row's first pixel has nothing to its
// left, so it runs apart, and the rest runs without a branch per byte.
template <typename Predict>
std::uint64_t filter_with(int type, const std::uint8_t* row, const std::uint8_t* above,
                          std::size_t size, std::size_t bpp, std::uint8_t* out, Predict predict) {
  out[0] = static_cast<std::uint8_t>(type);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < bpp; ++i) {
    const auto v = static_cast<std::uint8_t>(row[i] - predict(0, above[i], 0));
    out[i + 1] = v;
    sum += weight(v);
  }
  for (std::size_t i = bpp; i < size; ++i) {
    const auto v =
        static_cast<std::uint8_t>(row[i] - predict(row[i - bpp], above[i], above[i - bpp]));
    out[i + 1] = v;
    sum += weight(v);
  }
  return sum;
}

std::uint64_t filter(int type, const std::uint8_t* row, const std::uint8_t* above, std::size_t size,
                     std::size_t bpp, std::uint8_t* out) {
  switch (type) {
    case 1:
      return filter_with(type, row, above, size, bpp, out, [](int a, int, int) { return a; });
    case 2:
      return filter_with(type, row, above, size, bpp, out, [](int, int b, int) { return b; });
    default:
      return filter_with(type, row, above, size, bpp, out, [](int, int, int) { return 0; });
  }
}

// The row filtered into best (its type byte first) by the filter whose bytes weigh least;
// trial holds the other filters' tries.
void filter_row(const std::uint8_t* row, const std::uint8_t* above, std::size_t size,
                std::size_t bpp, std::uint8_t* best, std::uint8_t* trial) {
  std::uint64_t least = filter(0, row, above, size, bpp, best);
  for (int type = 1; type <= kLastFilter; ++type) {
    const std::uint64_t sum = filter(type, row, above, size, bpp, trial);
    if (sum < least) {
      least = sum;
      std::memcpy(best, trial, size + 1);
    }
  }
}

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

void PngWriter::chunk(std::vector<std::uint8_t>& out, const char type[4],
                      std::span<const std::uint8_t> data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

void PngWriter::filter_rows(const Texture& texture, std::vector<std::uint8_t>& filtered) {
  const std::size_t bpp = texture.format() == PixelFormat::RGB24 ? 3 : 4;
  const std::size_t size = static_cast<std::size_t>(texture.width()) * bpp;
  filtered.resize((size + 1) * static_cast<std::size_t>(texture.height()));
  std::vector<std::uint8_t> trial(size + 1);
  const std::vector<std::uint8_t> nothing_above(size, 0);
  for (int y = 0; y < texture.height(); ++y) {
    const std::uint8_t* row = texture.data() + static_cast<std::size_t>(y) * size;
    const std::uint8_t* above = y > 0 ? row - size : nothing_above.data();
    filter_row(row, above, size, bpp, filtered.data() + static_cast<std::size_t>(y) * (size + 1),
               trial.data());
  }
}

std::span<const std::uint8_t> PngWriter::filter_rgb_in_place(Texture& rgba) {
  const std::size_t width = static_cast<std::size_t>(rgba.width());
  const std::size_t size = width * 3;
  std::vector<std::uint8_t> row(size), above(size, 0), trial(size + 1);
  std::uint8_t* pixels = rgba.data();
  // Filtered row y ends at (y + 1) * (size + 1), never past the start of RGBA row y + 1, so
  // each row is read (into row) before anything is written over it.
  for (std::size_t y = 0; y < static_cast<std::size_t>(rgba.height()); ++y) {
    const std::uint8_t* from = pixels + y * width * 4;
    for (std::size_t x = 0; x < width; ++x) std::memcpy(&row[x * 3], from + x * 4, 3);
    filter_row(row.data(), above.data(), size, 3, pixels + y * (size + 1), trial.data());
    row.swap(above);
  }
  return {pixels, (size + 1) * static_cast<std::size_t>(rgba.height())};
}

Result<std::vector<std::uint8_t>> PngWriter::write(const Texture& texture) {
  if (texture.width() == 0 || texture.height() == 0) return Failure{"empty picture"};
  if (texture.format() != PixelFormat::RGB24 && texture.format() != PixelFormat::RGBA32)
    return Failure{"PNG takes RGB or RGBA pixels"};
  std::vector<std::uint8_t> filtered;
  filter_rows(texture, filtered);
  return assemble(texture.width(), texture.height(), texture.format() == PixelFormat::RGB24,
                  filtered);
}

Result<std::vector<std::uint8_t>> PngWriter::write_rgb(Texture&& rgba) {
  if (rgba.width() == 0 || rgba.height() == 0) return Failure{"empty picture"};
  if (rgba.format() != PixelFormat::RGBA32)
    return Failure{"the RGB of a PNG is taken from RGBA pixels"};
  Texture pixels = std::move(rgba);
  return assemble(pixels.width(), pixels.height(), true, filter_rgb_in_place(pixels));
}

Result<std::vector<std::uint8_t>> PngWriter::assemble(int width, int height, bool rgb,
                                                      std::span<const std::uint8_t> filtered) {
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
      libdeflate_alloc_compressor(kLevel));
  if (!compressor) return Failure{"no PNG encoder: out of memory"};
  // Left unwritten, the bound's pages beyond the stream are never touched, so they take no
  // memory: the bound is about the filtered rows' size, the stream a tenth of it on logos.
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered.size());
  const auto deflated = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
  const std::size_t stream = libdeflate_zlib_compress(compressor.get(), filtered.data(),
                                                      filtered.size(), deflated.get(), bound);
  if (stream == 0) return Failure{"the picture could not be compressed"};

  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1a, '\n'};
  constexpr std::size_t kChunkFrame = 12;  // length, type and CRC
  constexpr std::size_t kHeader = 13;
  std::vector<std::uint8_t> out;
  out.reserve(kSignature.size() + 3 * kChunkFrame + kHeader + stream);
  out.assign(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> head;
  put32(head, static_cast<std::uint32_t>(width));
  put32(head, static_cast<std::uint32_t>(height));
  head.insert(head.end(), {8, static_cast<std::uint8_t>(rgb ? 2 : 6), 0, 0, 0});
  chunk(out, "IHDR", head);
  chunk(out, "IDAT", {deflated.get(), stream});
  chunk(out, "IEND", {});
  return out;
}

}  // namespace brenvale
