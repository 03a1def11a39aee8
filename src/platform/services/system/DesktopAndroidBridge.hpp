// The Android bridge of a desktop build: it is not Android, and every call fails at once
// with the same error text, without doing anything.
#pragma once

#include "platform/services/system/AndroidBridge.hpp"

namespace brenvale {

class DesktopAndroidBridge final : public AndroidBridge {
 public:
  // Each failing call builds its Failure from this one text, so a caller sees the same error
  // whichever call it tries first.
  static constexpr const char* kNotAndroid = "not running on Android";

  bool is_android() const override { return false; }
  Result<void> attach_current_thread() override { return Failure{kNotAndroid}; }
  // No frame is ever handed out, so pop_local_frame below has nothing to undo.
  Result<LocalFrame> push_local_frame(int) override { return Failure{kNotAndroid}; }
  Result<JavaObject> find_class(const std::string&) override { return Failure{kNotAndroid}; }
  // A failure rather than an empty string, so a caller can tell "no answer" from a field that is
  // empty.
  Result<std::string> get_static_string_field(const JavaObject&, const std::string&) override {
    return Failure{kNotAndroid};
  }
  Result<JavaObject> get_external_storage_public_directory(const JavaObject&,
                                                           const std::string&) override {
    return Failure{kNotAndroid};
  }
  Result<std::string> get_absolute_path(const JavaObject&) override { return Failure{kNotAndroid}; }
  Result<JavaObject> current_activity() override { return Failure{kNotAndroid}; }
  Result<JavaObject> get_application_context(const JavaObject&) override {
    return Failure{kNotAndroid};
  }
  Result<JavaObject> get_window(const JavaObject&) override { return Failure{kNotAndroid}; }
  Result<void> set_soft_input_mode(const JavaObject&, int) override { return Failure{kNotAndroid}; }
  // The function is dropped without being run, so a caller must not wait for it to signal that it
  // is done.
  Result<void> run_on_ui_thread(const JavaObject&, std::function<void()>) override {
    return Failure{kNotAndroid};
  }
  Result<void> scan_file(const JavaObject&, const JavaObject&, const std::vector<std::string>&,
                         const std::vector<std::string>&) override {
    return Failure{kNotAndroid};
  }

 protected:
  // No call here returns a JavaObject, so there is no reference to give back.
  void release(std::uint64_t) override {}
  void pop_local_frame() override {}
};

}  // namespace brenvale
