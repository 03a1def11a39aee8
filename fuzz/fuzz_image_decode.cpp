// The PNG and JPEG decoders: any bytes decode to a texture within the pixel limit (whose PNG
// encoding, for a small one, decodes back to the same pixels), or fail with a text.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.hpp"
#include "platform/services/media/ImageCodec.hpp"

using brenvale::ImageCodec;
using brenvale::fuzz::check;

// Small enough that a declared giant picture is refused quickly, large enough for the seeds.
constexpr std::uint64_t kMaxPixels = 1024 * 1024;
constexpr std::uint64_t kMaxRoundTripPixels = 128 * 128;

// Compared as colours: a JPEG's RGB comes back from PNG as RGBA, opaque.
bool same_pixels(const brenvale::Texture& a, const brenvale::Texture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto decoded = ImageCodec::decode(std::span(data, size), kMaxPixels);
  check(decoded ? *decoded != nullptr : !decoded.error().empty(), "a texture, or an error text");
  if (!decoded) return 0;
  const brenvale::Texture& t = **decoded;
  check(t.width() > 0 && t.height() > 0, "a decoded picture has pixels");
  check(static_cast<std::uint64_t>(t.width()) * t.height() <= kMaxPixels, "the pixel limit holds");
  check(t.size_bytes() == t.stride() * t.height(), "the pixel buffer fits the size");

  // Encoding costs more than decoding: round trips of small pictures keep the runs quick.
  if (static_cast<std::uint64_t>(t.width()) * t.height() > kMaxRoundTripPixels) return 0;
  auto png = ImageCodec::encode_png(t);
  check(png.error().empty(), "a decoded picture encodes as PNG");
  auto again = ImageCodec::decode(*png, kMaxPixels);
  check(again && same_pixels(**again, t), "PNG keeps the decoded pixels");
  return 0;
}
