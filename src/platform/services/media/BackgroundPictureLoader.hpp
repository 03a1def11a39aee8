// Reads and decodes picture files on a background thread, each scaled down into the box it is
// shown in as it is decoded, for screens that show many pictures at once (the gallery's
// tiles) and keep the UI thread free meanwhile. Files are decoded one at a time, in the order
// they were asked for; one that nobody waits for any more by its turn is not decoded at all.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>

#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/BackgroundWorker.hpp"

namespace brenvale {

class ImageFileLoader;

class BackgroundPictureLoader {
 public:
  // A picture on its way: ready() once it is decoded or has failed; read result() after.
  class Pending {
   public:
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // After ready(): the picture (named after its file), or why there is none.
    const DecodedImage& result() const { return result_; }

   private:
    friend class BackgroundPictureLoader;
    std::atomic<bool> ready_{false};
    DecodedImage result_{Failure{"not decoded yet"}};
  };
  using PendingPtr = std::shared_ptr<const Pending>;

  explicit BackgroundPictureLoader(std::shared_ptr<const ImageFileLoader> files);
  // Finishes the picture being decoded; those still waiting are dropped once nobody holds them.
  ~BackgroundPictureLoader() = default;

  // Any thread. path decoded on the worker, scaled into fit_width x fit_height (aspect kept; a
  // side of 0 bounds nothing). Letting go of the answer before it is ready cancels it.
  PendingPtr load(const std::filesystem::path& path, int fit_width, int fit_height);

  // Any thread: the pictures asked for and not yet decoded (or dropped).
  std::size_t pending() const { return worker_.pending(); }
  // Blocks until every picture asked for before this call is decoded or dropped (tests).
  void wait_idle() { worker_.wait_idle(); }

 private:
  std::shared_ptr<const ImageFileLoader> files_;
  BackgroundWorker worker_;  // last: its jobs use the loader above until it is joined
};

}  // namespace brenvale
