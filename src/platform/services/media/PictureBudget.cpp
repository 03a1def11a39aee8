// Charging textures to a budget through their deleter.
#include "platform/services/media/PictureBudget.hpp"

#include <algorithm>

namespace brenvale {

// Reserves a texture's pixel bytes before allocating it and returns them from its deleter. take()
// and give_back() pair up on one atomic count, also when the allocation throws.
PictureBudget::PictureBudget(std::size_t bytes) : capacity_(bytes) {}

TexturePtr PictureBudget::make(int width, int height, PixelFormat format) {
  const std::size_t bytes = static_cast<std::size_t>(std::max(0, width)) *
                            static_cast<std::size_t>(std::max(0, height)) *
                            (format == PixelFormat::RGB24 ? 3 : 4);
  if (!take(bytes)) return nullptr;
  Texture* texture = nullptr;
  try {
    texture = new Texture(width, height, format);
  } catch (...) {
    give_back(bytes);
    throw;
  }
  // The deleter's self keeps the budget alive as long as the texture, so the budget must itself be
  // owned by a shared_ptr.
  return TexturePtr(texture, [self = shared_from_this(), bytes](Texture* t) {
    delete t;
    self->give_back(bytes);
  });
}

bool PictureBudget::take(std::size_t bytes) {
  std::size_t used = used_.load();
  do {
    // used never exceeds capacity_, so the subtraction cannot wrap; a failed exchange reloads used
    // and tests again.
    if (bytes > capacity_ - used) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes));
  return true;
}

void PictureBudget::give_back(std::size_t bytes) {
  used_.fetch_sub(bytes);
}

std::string PictureBudget::size_text(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes < kMiB) return std::to_string(bytes) + " bytes";
  return std::to_string((bytes + kMiB / 2) / kMiB) + " MiB";
}

}  // namespace brenvale
