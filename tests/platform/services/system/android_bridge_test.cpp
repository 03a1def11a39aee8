// The bridge's handles against the fake Android: the call sequences the app makes, with
// every object released, and failures reported as error texts.
#include "platform/services/system/AndroidBridge.hpp"

#include <gtest/gtest.h>

#include "support/FakeAndroid.hpp"

namespace brenvale {
namespace {

// The DCIM lookup, written as the app makes it.
Result<std::string> dcim_path(AndroidBridge& bridge) {
  // Each Result owns the object inside it and the locals are destroyed in reverse order, so on any
  // return the folder is released before the class, whichever step failed.
  auto environment = bridge.find_class("android.os.Environment");
  if (!environment.ok()) return Failure{environment.error()};
  auto type = bridge.get_static_string_field(environment.value(), "DIRECTORY_DCIM");
  if (!type.ok()) return Failure{type.error()};
  auto folder = bridge.get_external_storage_public_directory(environment.value(), type.value());
  if (!folder.ok()) return Failure{folder.error()};
  return bridge.get_absolute_path(folder.value());
}

// The soft-input setting made on the Android UI thread, as the app makes it.
Result<void> set_mode_on_android_ui_thread(AndroidBridge& bridge, int mode) {
  // The attach comes first, then the frame, then the activity. The attach result is returned as it
  // is because it already has this function's type, while the others are rewrapped to carry only
  // their error text.
  if (auto attached = bridge.attach_current_thread(); !attached.ok()) return attached;
  // The frame must stay in a named local: it is popped when the local goes out of scope, and being
  // declared before the activity it is popped after the activity's release.
  auto frame = bridge.push_local_frame(0);
  if (!frame.ok()) return Failure{frame.error()};
  auto activity = bridge.current_activity();
  if (!activity.ok()) return Failure{activity.error()};
  // The body runs after this function has returned, so it holds the mode by value and fetches the
  // activity again, as the outer one is released by then. The bridge is held by reference and must
  // outlive the queued body.
  return bridge.run_on_ui_thread(activity.value(), [&bridge, mode] {
    auto ui_activity = bridge.current_activity();
    if (!ui_activity.ok()) return;
    auto window = bridge.get_window(ui_activity.value());
    // Nobody is left to take an error at this point, so a failed setting is dropped and the caller
    // has already been told ok.
    if (window.ok()) (void)bridge.set_soft_input_mode(window.value(), mode);
  });
}

TEST(AndroidBridge, DcimLookupRecordsEachCallAndReleasesEveryObject) {
  FakeAndroid android;
  auto path = dcim_path(android);
  ASSERT_TRUE(path.ok()) << path.error();
  EXPECT_EQ(path.value(), "/storage/emulated/0/DCIM");
  // The whole list is compared, so a call that is extra, missing or out of order fails the test.
  // The string field adds no release entry; only the File and the class do, in reverse order of
  // their making.
  EXPECT_EQ(android.calls(),
            (std::vector<std::string>{
                "find_class android.os.Environment",
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line, split
                "get_static_string_field class android.os.Environment "
                "DIRECTORY_DCIM",
                "get_external_storage_public_directory DCIM",
                "get_absolute_path File /storage/emulated/0/DCIM",
                "release File /storage/emulated/0/DCIM",
                "release class android.os.Environment",
            }));
  EXPECT_EQ(android.live_objects(), 0);
}

TEST(AndroidBridge, RunOnUiThreadRunsLaterAndTheFrameIsPoppedAtOnce) {
  FakeAndroid android;
  ASSERT_TRUE(set_mode_on_android_ui_thread(android, 48).ok());
  // Frame and objects are already gone while the body is still waiting, and the mode is still 0,
  // which shows that nothing ran early.
  EXPECT_EQ(android.open_frames(), 0);
  EXPECT_EQ(android.live_objects(), 0);
  EXPECT_EQ(android.soft_input_mode(), 0);
  android.run_android_ui_thread();
  EXPECT_EQ(android.soft_input_mode(), 48);
  EXPECT_EQ(android.live_objects(), 0);
  auto calls = android.calls();
  // Stops the test before the indexing below could read past the end of a short list.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0], "attach_current_thread");
  EXPECT_EQ(calls[1], "push_local_frame 0");
  // The body declares its activity before the window, so the activity is the last object released.
  EXPECT_EQ(calls.back(), "release activity");
}

TEST(AndroidBridge, AFailedCallReportsItsMessageAndStillReleasesEverything) {
  struct Case {
    const char* call;
    // Picks which of the two sequences is run, since each named call appears in just one of them.
    bool in_dcim_lookup;
  };
  const Case cases[] = {
      {"find_class", true},
      {"get_static_string_field", true},
      {"get_external_storage_public_directory", true},
      {"get_absolute_path", true},
      {"attach_current_thread", false},
      {"push_local_frame", false},
      {"current_activity", false},
      {"run_on_ui_thread", false},
  };
  for (const auto& c : cases) {
    FakeAndroid android;
    // The text differs for each call, so equality below shows that the failure came from the call
    // meant and was passed on unchanged.
    const std::string message = std::string("java.lang.RuntimeException: ") + c.call;
    android.fail(c.call, message);
    std::string error = c.in_dcim_lookup ? dcim_path(android).error()
                                         : set_mode_on_android_ui_thread(android, 48).error();
    EXPECT_EQ(error, message);
    EXPECT_EQ(android.live_objects(), 0) << c.call;
    EXPECT_EQ(android.open_frames(), 0) << c.call;
    // Draining the UI thread after the failure shows that no body was left behind that would still
    // set the mode.
    android.run_android_ui_thread();
    EXPECT_EQ(android.soft_input_mode(), 0) << c.call;
  }
}

TEST(AndroidBridge, FailuresStayUntilClearedAndCanStrikeInsideTheUiThreadBody) {
  FakeAndroid android;
  android.fail("set_soft_input_mode", "java.lang.IllegalStateException: no window");
  // The outer sequence succeeds although the setting will fail, because the failing call is made
  // only when the UI thread runs the body.
  ASSERT_TRUE(set_mode_on_android_ui_thread(android, 48).ok());
  android.run_android_ui_thread();
  EXPECT_EQ(android.soft_input_mode(), 0);
  EXPECT_EQ(android.live_objects(), 0);
  android.clear_failures();
  // The same bridge works again after the clearing, and 32 instead of 48 shows that the mode comes
  // from this second request.
  ASSERT_TRUE(set_mode_on_android_ui_thread(android, 32).ok());
  android.run_android_ui_thread();
  EXPECT_EQ(android.soft_input_mode(), 32);
}

TEST(AndroidBridge, ScanFileRecordsThePathsOfTheRequest) {
  FakeAndroid android;
  {
    // The inner scope releases scanner, activity and context before the live objects are counted
    // at the end.
    auto scanner = android.find_class("android.media.MediaScannerConnection");
    auto activity = android.current_activity();
    auto context = android.get_application_context(activity.value());
    ASSERT_TRUE(
        android.scan_file(scanner.value(), context.value(), {"/d/a.png", "/d/b.png"}, {}).ok());
    // A request without paths is still recorded, as an empty list, so two scans are expected
    // below.
    ASSERT_TRUE(android.scan_file(scanner.value(), context.value(), {}, {}).ok());
  }
  EXPECT_EQ(android.scans(), (std::vector<std::vector<std::string>>{{"/d/a.png", "/d/b.png"}, {}}));
  EXPECT_EQ(android.live_objects(), 0);
}

TEST(AndroidBridge, AReleasedOrEmptyObjectIsANullPointerException) {
  FakeAndroid android;
  auto activity = android.current_activity();
  // The move leaves the activity's own holder empty while the object lives on in the new one. The
  // first lookup therefore tests an emptied holder and the second a released one, and both must
  // give the same error.
  JavaObject moved = std::move(activity.value());
  EXPECT_EQ(android.get_window(activity.value()).error(), "java.lang.NullPointerException");
  moved.reset();
  EXPECT_EQ(android.get_window(moved).error(), "java.lang.NullPointerException");
  EXPECT_EQ(android.live_objects(), 0);
}

}  // namespace
}  // namespace brenvale
