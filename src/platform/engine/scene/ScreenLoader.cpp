// Screen requests and background loads, carried out through the engine's replace.
#include "platform/engine/scene/ScreenLoader.hpp"

#include <algorithm>

namespace brenvale {

namespace {
// A background load takes this many frames before its screen is built.
constexpr int kLoadFrames = 4;
}  // namespace

ScreenLoader::ScreenLoader(std::function<void(int index)> replace) : replace_(std::move(replace)) {}

void ScreenLoader::register_screen(int index, std::string name, ScreenBuilder build) {
  screens_[index] = {std::move(name), std::move(build)};
}

const ScreenBuilder* ScreenLoader::builder(int index) const {
  auto it = screens_.find(index);
  return it == screens_.end() ? nullptr : &it->second.second;
}

void ScreenLoader::load(int index, bool in_frame) {
  if (in_frame) {
    requested_ = index;
  } else {
    requested_.reset();  // the latest call wins
    replace_(index);
  }
}

std::shared_ptr<ScreenLoad> ScreenLoader::load_async(int index) {
  pending_ = std::make_shared<ScreenLoad>();
  pending_->index = index;
  return pending_;
}

void ScreenLoader::apply_request() {
  // A load requested by the new screen's own hooks waits for the next frame.
  if (auto index = std::exchange(requested_, std::nullopt)) replace_(*index);
}

void ScreenLoader::advance_async() {
  if (!pending_) return;
  ScreenLoad& load = *pending_;
  load.progress = std::min(0.9f, load.progress + 0.9f / kLoadFrames);
  if (load.progress < 0.9f || !load.allow_activation) return;
  auto finished = std::move(pending_);
  replace_(finished->index);
  finished->progress = 1.0f;
  finished->done = true;
}

}  // namespace brenvale
