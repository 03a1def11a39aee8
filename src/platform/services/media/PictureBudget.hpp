// A memory budget for decoded pictures: a texture made through it is charged with its pixel
// bytes until its last holder lets it go, so what a budget says is in use is what is alive.
// Pictures are decoded on the worker pool and let go on the UI thread: it is safe from any
// thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Texture.hpp"

namespace brenvale {

class PictureBudget : public std::enable_shared_from_this<PictureBudget> {
 public:
  explicit PictureBudget(std::size_t bytes);

  // A texture charged to the budget; null when its pixels would take the budget past its size.
  TexturePtr make(int width, int height, PixelFormat format);

  std::size_t capacity() const { return capacity_; }
  std::size_t used() const { return used_.load(); }
  // "512 MiB" (to the nearest), or "82944 bytes" below one, for the line that says a picture
  // was refused.
  static std::string size_text(std::size_t bytes);

 private:
  bool take(std::size_t bytes);
  void give_back(std::size_t bytes);

  const std::size_t capacity_;
  std::atomic<std::size_t> used_{0};
};

}  // namespace brenvale
