// The adjust-nothing soft-input mode on the fake Android: the calls in order, the Android UI
// thread's part, failures logged with the local frame popped, and no call off Android.
#include "screens/NotScreenResizeAndroid.hpp"

#include <gtest/gtest.h>

#include "platform/engine/scene/Engine.hpp"
#include "platform/services/system/DesktopAndroidBridge.hpp"
#include "support/FakeAndroid.hpp"

namespace brenvale {
namespace {

// A screen with the controller; its start runs the setting.
struct ResizeWorld {
  // The start runs within this constructor, so a failure meant for it must be set on the fake
  // beforehand.
  explicit ResizeWorld(std::shared_ptr<AndroidBridge> bridge) {
    engine.provide<AndroidBridge>(std::move(bridge));
    engine.register_screen(1, "resize", [](Node& root) {
      root.create_child("Window").add_component<NotScreenResizeAndroid>();
    });
    engine.load_screen(1);
    engine.frame();
  }
  std::vector<LogLine> errors() {
    std::vector<LogLine> out;
    for (const LogLine& l : engine.log().lines())
      if (l.error) out.push_back(l);
    return out;
  }
  Engine engine{EngineOptions{.width = 100, .height = 100}};
};

// The start's own calls: the activity is released inside the local frame, before the pop, so the
// posted work cannot rely on it.
const std::vector<std::string> kPosting = {"attach_current_thread", "push_local_frame 0",
                                           "current_activity",      "run_on_ui_thread",
                                           "release activity",      "pop_local_frame"};

TEST(NotScreenResizeAndroid, PostsAdjustNothingToTheAndroidUiThread) {
  auto android = std::make_shared<FakeAndroid>();
  ResizeWorld w(android);
  EXPECT_EQ(android->calls(), kPosting);
  EXPECT_EQ(android->soft_input_mode(), 0);  // not before the Android thread runs it
  EXPECT_EQ(android->open_frames(), 0);
  android->run_android_ui_thread();
  // The posted work fetches an activity of its own, since the start's was released before it ran,
  // and releases what it got in reverse order.
  std::vector<std::string> expected = kPosting;
  for (const char* call : {"current_activity", "get_window", "set_soft_input_mode 48",
                           "release window", "release activity"})
    expected.push_back(call);
  EXPECT_EQ(android->calls(), expected);
  EXPECT_EQ(android->soft_input_mode(), NotScreenResizeAndroid::kSoftInputAdjustNothing);
  EXPECT_EQ(android->live_objects(), 0);
  EXPECT_TRUE(w.errors().empty());
}

// Each failing call is logged as an error with its message; the frame, once pushed, is popped.
TEST(NotScreenResizeAndroid, AFailedCallIsLoggedAndTheFrameIsPoppedAlways) {
  struct Case {
    const char* call;
    // Whether a pop must follow: a push_local_frame that fails has opened no frame, so a pop after
    // it would be unbalanced.
    bool frame_pushed;
  };
  const Case cases[] = {
      {"attach_current_thread", false},
      {"push_local_frame", false},
      {"current_activity", true},
      {"run_on_ui_thread", true},
  };
  for (const Case& c : cases) {
    auto android = std::make_shared<FakeAndroid>();
    android->fail(c.call, "java.lang.RuntimeException: " + std::string(c.call));
    ResizeWorld w(android);
    auto errors = w.errors();
    // Exactly one error: the failure is not reported twice, and the cleanup adds none.
    ASSERT_EQ(errors.size(), 1u) << c.call;
    EXPECT_EQ(errors[0].text, "java.lang.RuntimeException: " + std::string(c.call));
    EXPECT_EQ(android->open_frames(), 0) << c.call;
    auto calls = android->calls();
    // Compares two truths: the last call is the pop exactly when a frame was pushed. The emptiness
    // test guards back(), which needs at least one element.
    EXPECT_EQ(!calls.empty() && calls.back() == "pop_local_frame", c.frame_pushed) << c.call;
    // When run_on_ui_thread fails the activity is already held, so this covers its release too.
    EXPECT_EQ(android->live_objects(), 0) << c.call;
  }
}

TEST(NotScreenResizeAndroid, AFailureOnTheAndroidUiThreadIsLogged) {
  auto android = std::make_shared<FakeAndroid>();
  ResizeWorld w(android);
  // Set only after the world is built: the posting succeeds, and the failure strikes later, when
  // the queued work runs with activity and window both held.
  android->fail("set_soft_input_mode", "java.lang.IllegalStateException: window gone");
  android->run_android_ui_thread();
  auto errors = w.errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text, "java.lang.IllegalStateException: window gone");
  EXPECT_EQ(android->live_objects(), 0);
}

TEST(NotScreenResizeAndroid, OffAndroidItMakesNoCall) {
  auto desktop = std::make_shared<FakeAndroid>();
  desktop->android = false;
  ResizeWorld w(desktop);
  EXPECT_TRUE(desktop->calls().empty());
  // The desktop bridge is checked through the log rather than a call list: no error line may
  // appear.
  ResizeWorld plain(std::make_shared<DesktopAndroidBridge>());
  EXPECT_TRUE(plain.errors().empty());
}

}  // namespace
}  // namespace brenvale
