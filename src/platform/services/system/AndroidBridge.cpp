#include "platform/services/system/AndroidBridge.hpp"

namespace brenvale {

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
  if (this != &other) {
    reset();
    bridge_ = std::exchange(other.bridge_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void JavaObject::reset() {
  if (bridge_) bridge_->release(id_);
  bridge_ = nullptr;
  id_ = 0;
}

LocalFrame& LocalFrame::operator=(LocalFrame&& other) noexcept {
  if (this != &other) {
    reset();
    bridge_ = std::exchange(other.bridge_, nullptr);
  }
  return *this;
}

void LocalFrame::reset() {
  if (bridge_) bridge_->pop_local_frame();
  bridge_ = nullptr;
}

}  // namespace brenvale
