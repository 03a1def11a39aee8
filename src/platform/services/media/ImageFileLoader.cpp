/*
 * Reads a file's bytes under the size cap, hands them to ImageCodec and passes either outcome up
 * as a Result. The one-argument read and load both end in the three-argument read; load alone
 * turns a failure into a log line and a placeholder.
 */
#include "platform/services/media/ImageFileLoader.hpp"

#include <span>

#include "platform/core/DebugLog.hpp"
#include "platform/core/RegularFile.hpp"

namespace brenvale {

ImageFileLoader::ImageFileLoader(DebugLog& log, std::uintmax_t max_file_bytes,
                                 std::uint64_t max_pixels)
    : log_(log), max_file_bytes_(max_file_bytes), max_pixels_(max_pixels) {}

DecodedImage ImageFileLoader::read(const std::filesystem::path& path) const {
  return read(path, 0, 0);
}

DecodedImage ImageFileLoader::read(const std::filesystem::path& path, int fit_width,
                                   int fit_height) const {
  FileBytes file = RegularFile::read(path, max_file_bytes_);
  if (!file.ok()) return Failure{file.error};
  // The span only borrows file.bytes, which stays alive in this function until decoding is done.
  DecodedImage decoded = ImageCodec::decode(
      std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()),
      ImageCodec::Options{
          .max_pixels = max_pixels_, .fit_width = fit_width, .fit_height = fit_height});
  // Only a success holds a texture to name; the name leaves out the folders.
  if (decoded) (*decoded)->name = path.filename().string();
  return decoded;
}

TexturePtr ImageFileLoader::load(const std::filesystem::path& path) const {
  DecodedImage decoded = read(path);
  if (decoded) return *decoded;
  log_.error("could not load picture " + path.string() + ": " + decoded.error());
  return placeholder();
}

TexturePtr ImageFileLoader::placeholder() {
  constexpr int kSquare = kPlaceholderSize / 2;
  auto texture = std::make_shared<Texture>(kPlaceholderSize, kPlaceholderSize, PixelFormat::RGBA32);
  for (int y = 0; y < kPlaceholderSize; ++y) {
    for (int x = 0; x < kPlaceholderSize; ++x) {
      // Squares are 4 pixels wide: (5, 2) gives 1 + 0, odd, so black; (5, 6) gives 1 + 1, even, so
      // magenta.
      bool magenta = (x / kSquare + y / kSquare) % 2 == 0;
      texture->set_pixel(x, y, magenta ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
    }
  }
  texture->name = "placeholder";
  return texture;
}

}  // namespace brenvale
