/*
 * Queues each picture as a worker job that fills in the shared Pending its caller already holds.
 */
#include "platform/services/media/BackgroundPictureLoader.hpp"

#include "platform/services/media/ImageFileLoader.hpp"

namespace brenvale {

BackgroundPictureLoader::BackgroundPictureLoader(std::shared_ptr<const ImageFileLoader> files)
    : files_(std::move(files)) {}

BackgroundPictureLoader::PendingPtr BackgroundPictureLoader::load(const std::filesystem::path& path,
                                                                  int fit_width, int fit_height) {
  auto pending = std::make_shared<Pending>();
  worker_.post([this, path, fit_width, fit_height, asked = std::weak_ptr<Pending>(pending)] {
    std::shared_ptr<Pending> picture = asked.lock();
    // The job's weak pointer keeps nothing alive, so an abandoned picture ends here.
    if (!picture) return;
    picture->result_ = files_->read(path, fit_width, fit_height);
    // Stored after result_: whoever sees ready() true also sees the finished picture.
    picture->ready_.store(true, std::memory_order_release);
  });
  return pending;
}

}  // namespace brenvale
