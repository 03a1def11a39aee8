/*
 * Checks that the desktop bridge says it is not Android and answers the calls tried here with a
 * failure, so code written for Android gets an error to handle.
 */
#include "platform/services/system/DesktopAndroidBridge.hpp"

#include <gtest/gtest.h>

namespace brenvale {
namespace {

TEST(DesktopAndroidBridge, IsNotAndroidAndEveryCallFailsWithoutAnObject) {
  DesktopAndroidBridge desktop;
  EXPECT_FALSE(desktop.is_android());
  auto environment = desktop.find_class("android.os.Environment");
  EXPECT_FALSE(environment.ok());
  EXPECT_EQ(environment.error(), DesktopAndroidBridge::kNotAndroid);
  EXPECT_FALSE(desktop.push_local_frame(0).ok());
  EXPECT_FALSE(desktop.current_activity().ok());
  // A refused request must also leave its body unrun.
  bool ran = false;
  EXPECT_FALSE(desktop.run_on_ui_thread(JavaObject(), [&] { ran = true; }).ok());
  EXPECT_FALSE(ran);
  EXPECT_FALSE(desktop.attach_current_thread().ok());
}

}  // namespace
}  // namespace brenvale
