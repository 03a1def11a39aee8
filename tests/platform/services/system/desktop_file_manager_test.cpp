// Showing files in the file manager over a private session bus with a stand-in FileManager1
// service of the test's own, and with no file manager on the bus at all.
#include "platform/services/system/DesktopFileManager.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "support/PrivateBus.hpp"

namespace brenvale {
namespace {

using test_support::BusService;
using test_support::PrivateBus;

// A file manager's ShowItems: notes the URIs and the start-up id it is sent.
DBusMessage* answer_show_items(DBusMessage* call, std::vector<std::string>& heard) {
  // The interface and member are checked first, so the path is read only from a method call, which
  // carries one. Null is returned for a call that is not this one.
  if (!dbus_message_is_method_call(call, "org.freedesktop.FileManager1", "ShowItems") ||
      std::string(dbus_message_get_path(call)) != "/org/freedesktop/FileManager1")
    return nullptr;
  char** uris = nullptr;
  int count = 0;
  const char* startup = nullptr;
  // The types listed must match the message: an array of strings, then one string. The library
  // allocates the array for the caller, but the start-up id points into the message and must not
  // be freed.
  if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &uris, &count,
                             DBUS_TYPE_STRING, &startup, DBUS_TYPE_INVALID))
    return nullptr;
  for (int i = 0; i < count; ++i) heard.push_back(uris[i]);
  heard.push_back(std::string("startup=") + startup);
  // Freed only after each URI has been copied into the list of what was heard.
  dbus_free_string_array(uris);
  return dbus_message_new_method_return(call);
}

// Runs the UI queue until the answer has come.
std::optional<bool> answer_of(DesktopFileManager& files, UiQueue& ui,
                              std::vector<std::string> paths) {
  std::optional<bool> shown;
  files.show_items(paths, [&](bool ok) { shown = ok; });
  // The answer comes through the UI queue, so the waiting thread has to drain that queue itself;
  // merely sleeping here would never see it.
  while (!shown) {
    ui.run_pending();
    std::this_thread::yield();
  }
  return shown;
}

TEST(DesktopFileManager, TheFileManagerIsAskedToShowTheFilesSelected) {
  PrivateBus bus;
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon could not be started";
  BusService service(bus.address(), "org.freedesktop.FileManager1", answer_show_items);
  ASSERT_TRUE(service.ready());
  DebugLog log;
  UiQueue ui;
  DesktopFileManager files(ui, log, bus.address());
  // The space becomes %20 and the # becomes %23, which would otherwise start a fragment, while the
  // slashes stay. The start-up id is sent empty.
  EXPECT_EQ(answer_of(files, ui, {"/data/Shared/share-a1/logo 1#.png"}), true);
  EXPECT_EQ(service.received(),
            (std::vector<std::string>{"file:///data/Shared/share-a1/logo%201%23.png", "startup="}));
  EXPECT_EQ(log.size(), 0u);
}

TEST(DesktopFileManager, WithNoFileManagerOnTheBusTheAnswerIsNoAndSaysWhy) {
  PrivateBus bus;
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon could not be started";
  DebugLog log;
  UiQueue ui;
  // The first address is a live bus where nobody owns the file manager's name, the second has no
  // bus behind it. Both must end in the same answer.
  for (const std::string& address : {bus.address(), std::string("unix:path=/nonexistent/bus")}) {
    DesktopFileManager files(ui, log, address);
    EXPECT_EQ(answer_of(files, ui, {"/tmp/a.png"}), false) << address;
    ASSERT_GT(log.size(), 0u);
    // A search limited to position 0 is a prefix test, which leaves the reason in the brackets
    // free to differ between the two cases.
    EXPECT_EQ(log.lines().back().text.rfind("share: no file manager showed the file (", 0), 0u)
        << log.lines().back().text;
  }
}

TEST(DesktopFileManager, FileUrisKeepUnreservedBytesAndEncodeTheRest) {
  EXPECT_EQ(DesktopFileManager::file_uri("/home/ana/Pictures/A Brenvale/Logo.jpg"),
            "file:///home/ana/Pictures/A%20Brenvale/Logo.jpg");
  // Encoding works on bytes: ä is two bytes in UTF-8 and gives %C3%A4. The percent sign itself
  // becomes %25, so it cannot be read back as an escape.
  EXPECT_EQ(DesktopFileManager::file_uri("/t/ä%?#\n"), "file:///t/%C3%A4%25%3F%23%0A");
}

}  // namespace
}  // namespace brenvale
