// The calls the app makes into the Android platform (through JNI on a phone), and nothing
// more. Every Java object comes back as a JavaObject handle that releases its reference
// when it goes, so each object is released when the calling code is done with it. A failed
// call fails with the Java exception's message. A bridge outlives its handles.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.hpp"

namespace brenvale {

class AndroidBridge;

// A reference to a Java object or class, released when the handle goes.
class JavaObject {
 public:
  JavaObject() = default;
  JavaObject(AndroidBridge& bridge, std::uint64_t id) : bridge_(&bridge), id_(id) {}
  JavaObject(JavaObject&& other) noexcept
      : bridge_(std::exchange(other.bridge_, nullptr)), id_(std::exchange(other.id_, 0)) {}
  JavaObject& operator=(JavaObject&& other) noexcept;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;
  ~JavaObject() { reset(); }

  explicit operator bool() const { return bridge_ != nullptr; }
  // The bridge's own number for the reference.
  std::uint64_t id() const { return id_; }
  void reset();

 private:
  AndroidBridge* bridge_ = nullptr;
  std::uint64_t id_ = 0;
};

// A JNI local reference frame, popped when the handle goes.
class LocalFrame {
 public:
  LocalFrame() = default;
  explicit LocalFrame(AndroidBridge& bridge) : bridge_(&bridge) {}
  LocalFrame(LocalFrame&& other) noexcept : bridge_(std::exchange(other.bridge_, nullptr)) {}
  LocalFrame& operator=(LocalFrame&& other) noexcept;
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  ~LocalFrame() { reset(); }

  explicit operator bool() const { return bridge_ != nullptr; }
  void reset();

 private:
  AndroidBridge* bridge_ = nullptr;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // False on the desktop, where every call below fails at once without doing anything.
  virtual bool is_android() const = 0;

  // JNI: attach the calling thread to the Java VM.
  virtual Result<void> attach_current_thread() = 0;
  // JNI: push a local reference frame of capacity; the handle pops it.
  virtual Result<LocalFrame> push_local_frame(int capacity) = 0;

  // A class by its Java name: "android.os.Environment", "android.media.MediaScannerConnection".
  virtual Result<JavaObject> find_class(const std::string& java_name) = 0;
  // A static String field of a class: Environment.DIRECTORY_DCIM.
  virtual Result<std::string> get_static_string_field(const JavaObject& java_class,
                                                      const std::string& field) = 0;
  // Environment.getExternalStoragePublicDirectory(type): a java.io.File.
  virtual Result<JavaObject> get_external_storage_public_directory(const JavaObject& environment,
                                                                   const std::string& type) = 0;
  // File.getAbsolutePath().
  virtual Result<std::string> get_absolute_path(const JavaObject& file) = 0;

  // The current activity (UnityPlayer.currentActivity on the phone).
  virtual Result<JavaObject> current_activity() = 0;
  // Activity.getApplicationContext().
  virtual Result<JavaObject> get_application_context(const JavaObject& activity) = 0;
  // Activity.getWindow().
  virtual Result<JavaObject> get_window(const JavaObject& activity) = 0;
  // Window.setSoftInputMode(mode): 32 adjust-pan, 48 adjust-nothing.
  virtual Result<void> set_soft_input_mode(const JavaObject& window, int mode) = 0;
  // Activity.runOnUiThread(runnable): body runs later on the Android UI thread.
  virtual Result<void> run_on_ui_thread(const JavaObject& activity, std::function<void()> body) = 0;
  // MediaScannerConnection.scanFile(context, paths, mime_types, no callback).
  virtual Result<void> scan_file(const JavaObject& scanner_class, const JavaObject& context,
                                 const std::vector<std::string>& paths,
                                 const std::vector<std::string>& mime_types) = 0;

  // The public DCIM folder: Environment.getExternalStoragePublicDirectory(
  // Environment.DIRECTORY_DCIM).getAbsolutePath(), its objects released when it returns.
  Result<std::string> public_dcim_path();

 protected:
  friend class JavaObject;
  friend class LocalFrame;
  // Deletes the reference with this id (JNI DeleteLocalRef or DeleteGlobalRef).
  virtual void release(std::uint64_t id) = 0;
  // JNI PopLocalFrame.
  virtual void pop_local_frame() = 0;
};

}  // namespace brenvale
