// Keeps the Android window as it is when the soft keyboard opens (adjust-nothing), set on the
// Android UI thread when the screen starts. Off Android it does nothing and makes no call.
#pragma once

#include "platform/engine/scene/Component.hpp"
#include "platform/services/system/AndroidBridge.hpp"

namespace brenvale {

class NotScreenResizeAndroid : public Cloneable<NotScreenResizeAndroid> {
 public:
  // The window's soft-input mode: neither resized nor panned.
  static constexpr int kSoftInputAdjustNothing = 48;

  // UI thread. On Android: attaches the thread, pushes a local frame, and posts RunOnUiThread
  // to the activity's thread. A failure is logged as an error; the frame is popped always.
  void NotScreenResizeAndroidSetting();
  // The Android UI thread: the current activity's window takes adjust-nothing. Touches only
  // the Android window, through the bridge that runs it.
  static Result<void> RunOnUiThread(AndroidBridge& bridge);

  void on_start() override { NotScreenResizeAndroidSetting(); }
  std::string type_name() const override { return "NotScreenResizeAndroid"; }

 private:
  // Step 2: the activity's runOnUiThread; the error text of the first call that failed.
  std::string post_to_android_thread(AndroidBridge& bridge);
};

}  // namespace brenvale
