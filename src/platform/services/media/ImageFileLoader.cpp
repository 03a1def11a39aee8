#include "platform/services/media/ImageFileLoader.hpp"

#include <fstream>
#include <vector>

#include "platform/core/DebugLog.hpp"

namespace brenvale {

namespace {

struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::string error;
};

FileBytes read_whole(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {{}, "no such file"};
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return {{}, ec.message()};
  if (size > max_bytes) {
    return {{}, "file of " + std::to_string(size) + " bytes exceeds " + std::to_string(max_bytes)};
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return {{}, "could not read the file"};
  return {std::move(bytes), {}};
}

}  // namespace

ImageFileLoader::ImageFileLoader(DebugLog& log, std::uintmax_t max_file_bytes,
                                 std::uint64_t max_pixels)
    : log_(log), max_file_bytes_(max_file_bytes), max_pixels_(max_pixels) {}

DecodedImage ImageFileLoader::read(const std::filesystem::path& path) const {
  FileBytes file = read_whole(path, max_file_bytes_);
  if (!file.error.empty()) return {nullptr, file.error};
  DecodedImage decoded = ImageCodec::decode(file.bytes, max_pixels_);
  if (decoded.texture) decoded.texture->name = path.filename().string();
  return decoded;
}

TexturePtr ImageFileLoader::load(const std::filesystem::path& path) const {
  DecodedImage decoded = read(path);
  if (decoded.texture) return decoded.texture;
  log_.error("could not load picture " + path.string() + ": " + decoded.error);
  return placeholder();
}

TexturePtr ImageFileLoader::placeholder() {
  constexpr int kSquare = kPlaceholderSize / 2;
  auto texture = std::make_shared<Texture>(kPlaceholderSize, kPlaceholderSize, PixelFormat::RGBA32);
  for (int y = 0; y < kPlaceholderSize; ++y) {
    for (int x = 0; x < kPlaceholderSize; ++x) {
      bool magenta = (x / kSquare + y / kSquare) % 2 == 0;
      texture->set_pixel(x, y, magenta ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
    }
  }
  texture->name = "placeholder";
  return texture;
}

}  // namespace brenvale
