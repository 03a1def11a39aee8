#include "platform/services/notify/FreedesktopNotifier.hpp"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DebugLog.hpp"
#include "support/PrivateBus.hpp"

namespace brenvale {
namespace {

using test_support::BusService;
using test_support::PrivateBus;

DeliveredNotification sample(std::string title, std::string text) {
  DeliveredNotification d;
  d.id = 1000;
  d.notification.title = std::move(title);
  d.notification.text = std::move(text);
  d.channel.id = "Dallowen";
  return d;
}

// Answers Notify calls on the bus and notes their summary and body.
DBusMessage* answer_notify(DBusMessage* msg, std::vector<std::string>& heard) {
  if (!dbus_message_is_method_call(msg, "org.freedesktop.Notifications", "Notify")) return nullptr;
  const char *app, *icon, *summary, *body;
  dbus_uint32_t replaces;
  if (dbus_message_get_args(msg, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                            DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING,
                            &body, DBUS_TYPE_INVALID))
    heard.push_back(std::string(app) + "|" + summary + "|" + body);
  DBusMessage* reply = dbus_message_new_method_return(msg);
  dbus_uint32_t id = 7;
  dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
  return reply;
}

// The desktop's notification service, as the notifier meets it.
struct FakeNotificationServer : BusService {
  explicit FakeNotificationServer(const std::string& address)
      : BusService(address, "org.freedesktop.Notifications", answer_notify) {}
};

std::size_t error_lines(const DebugLog& log) {
  std::size_t n = 0;
  for (const auto& line : log.lines()) n += line.error;
  return n;
}

TEST(FreedesktopNotifier, NotificationReachesTheDesktopServiceAsPlainText) {
  PrivateBus bus;
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon could not be started";
  FakeNotificationServer server(bus.address());
  ASSERT_TRUE(server.ready());
  DebugLog log;
  FreedesktopNotifier notifier(log, bus.address());
  notifier.notify(sample("Weekend event", "Double <b>rewards</b> & more"));
  notifier.notify(sample("bad \xC3 byte", "ok"));
  notifier.wait_idle();
  EXPECT_EQ(server.received(),
            (std::vector<std::string>{
                "Brenvale|Weekend event|Double &lt;b&gt;rewards&lt;/b&gt; &amp; more",
                "Brenvale|bad \xEF\xBF\xBD byte|ok"}));
  EXPECT_EQ(error_lines(log), 0u);
}

TEST(FreedesktopNotifier, BusWithoutNotificationServiceIsLoggedOnce) {
  PrivateBus bus;
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon could not be started";
  DebugLog log;
  FreedesktopNotifier notifier(log, bus.address());
  notifier.notify(sample("a", "b"));
  notifier.notify(sample("c", "d"));
  notifier.wait_idle();
  EXPECT_EQ(error_lines(log), 1u);
}

TEST(FreedesktopNotifier, MissingOrBrokenBusDropsNotificationsWithOneErrorLine) {
  const std::string addresses[] = {"", "unix:path=/nonexistent/brenvale/bus", "not an address"};
  for (const auto& address : addresses) {
    DebugLog log;
    {
      FreedesktopNotifier notifier(log, address);
      notifier.notify(sample("a", "b"));
      notifier.notify(sample("c", "d"));
      notifier.wait_idle();
    }
    EXPECT_EQ(error_lines(log), 1u) << address;
  }
}

TEST(FreedesktopNotifier, GoingAwayWithQueuedNotificationsReturns) {
  DebugLog log;
  auto notifier = std::make_unique<FreedesktopNotifier>(log, "");
  for (int i = 0; i < 100; ++i) notifier->notify(sample("a", "b"));
  notifier.reset();
  SUCCEED();
}

}  // namespace
}  // namespace brenvale
