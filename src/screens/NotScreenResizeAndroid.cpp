// The adjust-nothing soft-input mode, set on the Android UI thread.
#include "screens/NotScreenResizeAndroid.hpp"

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

void NotScreenResizeAndroid::NotScreenResizeAndroidSetting() {
  AndroidBridge* bridge = engine()->service<AndroidBridge>();
  if (!bridge || !bridge->is_android()) return;
  std::string error;
  // Popped when it goes, whatever failed after it was pushed.
  LocalFrame frame;
  if (Result<void> attached = bridge->attach_current_thread(); !attached.ok()) {
    error = attached.error();
  } else if (auto pushed = bridge->push_local_frame(0); !pushed.ok()) {
    error = pushed.error();
  } else {
    frame = std::move(pushed.value());
    error = post_to_android_thread(*bridge);
  }
  if (!error.empty()) log().error(error);
}

std::string NotScreenResizeAndroid::post_to_android_thread(AndroidBridge& bridge) {
  auto activity = bridge.current_activity();
  if (!activity.ok()) return activity.error();
  // The bridge runs the body and outlives it; the engine's log outlives the bridge, and is
  // safe from any thread.
  DebugLog* log_lines = &log();
  Result<void> posted = bridge.run_on_ui_thread(activity.value(), [&bridge, log_lines] {
    if (Result<void> set = RunOnUiThread(bridge); !set.ok()) log_lines->error(set.error());
  });
  return posted.error();
}

Result<void> NotScreenResizeAndroid::RunOnUiThread(AndroidBridge& bridge) {
  auto activity = bridge.current_activity();
  if (!activity.ok()) return Failure{activity.error()};
  auto window = bridge.get_window(activity.value());
  if (!window.ok()) return Failure{window.error()};
  return bridge.set_soft_input_mode(window.value(), kSoftInputAdjustNothing);
}

}  // namespace brenvale
