/*
 * Hands ownership of Java references and local frames from one handle to another, and chains four
 * bridge calls into the public DCIM path, stopping at the first that fails.
 */
#include "platform/services/system/AndroidBridge.hpp"

namespace brenvale {

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
  if (this != &other) {
    // Releases what this handle held before taking over the other's reference; the exchange
    // empties the source, so its destructor releases nothing.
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

Result<std::string> AndroidBridge::public_dcim_path() {
  auto environment = find_class("android.os.Environment");
  if (!environment.ok()) return Failure{environment.error()};
  auto dcim = get_static_string_field(environment.value(), "DIRECTORY_DCIM");
  if (!dcim.ok()) return Failure{dcim.error()};
  auto folder = get_external_storage_public_directory(environment.value(), dcim.value());
  if (!folder.ok()) return Failure{folder.error()};
  return get_absolute_path(folder.value());
}

void LocalFrame::reset() {
  if (bridge_) bridge_->pop_local_frame();
  bridge_ = nullptr;
}

}  // namespace brenvale
