// A stand-in Android for tests: it says it is Android (or, told to, a desktop), answers
// every bridge call with configurable values, records each call (and each release) in order,
// and can be told to make a call fail with an error text, as a Java exception would. Safe
// from any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/system/AndroidBridge.hpp"

namespace brenvale {

class FakeAndroid final : public AndroidBridge {
 public:
  // What the fake answers.
  std::string directory_dcim = "DCIM";
  std::string external_storage = "/storage/emulated/0";
  // False plays a desktop: code that asks is_android must then make no call at all.
  bool android = true;

  // Every later call of name (a method name of AndroidBridge, such as "get_window") fails
  // with message, until clear_failures.
  void fail(const std::string& name, const std::string& message);
  void clear_failures();

  // Calls in order, as "name argument...", and releases as "release <object>".
  std::vector<std::string> calls() const;
  // Objects handed out and not yet released, and local frames pushed and not popped.
  int live_objects() const;
  int open_frames() const;
  // The mode of the last successful set_soft_input_mode, 0 before any.
  int soft_input_mode() const;
  // The path lists of every successful scan_file.
  std::vector<std::vector<std::string>> scans() const;
  // Runs the bodies handed to run_on_ui_thread, as the Android UI thread would.
  void run_android_ui_thread();

  bool is_android() const override { return android; }
  Result<void> attach_current_thread() override;
  Result<LocalFrame> push_local_frame(int capacity) override;
  Result<JavaObject> find_class(const std::string& java_name) override;
  Result<std::string> get_static_string_field(const JavaObject& java_class,
                                              const std::string& field) override;
  Result<JavaObject> get_external_storage_public_directory(const JavaObject& environment,
                                                           const std::string& type) override;
  Result<std::string> get_absolute_path(const JavaObject& file) override;
  Result<JavaObject> current_activity() override;
  Result<JavaObject> get_application_context(const JavaObject& activity) override;
  Result<JavaObject> get_window(const JavaObject& activity) override;
  Result<void> set_soft_input_mode(const JavaObject& window, int mode) override;
  Result<void> run_on_ui_thread(const JavaObject& activity, std::function<void()> body) override;
  Result<void> scan_file(const JavaObject& scanner_class, const JavaObject& context,
                         const std::vector<std::string>& paths,
                         const std::vector<std::string>& mime_types) override;

 protected:
  void release(std::uint64_t id) override;
  void pop_local_frame() override;

 private:
  // Records the call; the error text when it is told to fail, or when an object is unknown.
  std::string enter(const std::string& name, const std::string& arguments,
                    std::vector<const JavaObject*> objects = {});
  JavaObject hand_out(const std::string& label);
  std::string label_of(const JavaObject& object) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> failures_;
  std::vector<std::string> calls_;
  std::map<std::uint64_t, std::string> live_;  // id -> what the object is
  std::uint64_t next_id_ = 1;
  int frames_ = 0;
  int soft_input_mode_ = 0;
  std::vector<std::vector<std::string>> scans_;
  std::vector<std::function<void()>> ui_thread_;
};

}  // namespace brenvale
