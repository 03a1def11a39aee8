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

// Answers Notify calls and notes the whole call: its signature, the number of actions, each
// hint, and the expiry.
DBusMessage* answer_notify_in_full(DBusMessage* msg, std::vector<std::string>& heard) {
  std::string note = dbus_message_get_signature(msg);
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init(msg, &args);
  for (int i = 0; i < 5; ++i) dbus_message_iter_next(&args);
  dbus_message_iter_recurse(&args, &actions);
  note += " actions=" + std::to_string(dbus_message_iter_get_element_count(&args));
  dbus_message_iter_next(&args);
  for (dbus_message_iter_recurse(&args, &hints);
       dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&hints)) {
    DBusMessageIter entry, value;
    const char* key = nullptr;
    unsigned char byte = 0;
    dbus_message_iter_recurse(&hints, &entry);
    dbus_message_iter_get_basic(&entry, &key);
    dbus_message_iter_next(&entry);
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BYTE)
      dbus_message_iter_get_basic(&value, &byte);
    note += std::string(" ") + key + "=" + std::to_string(byte);
  }
  dbus_message_iter_next(&args);
  dbus_int32_t expire = 0;
  dbus_message_iter_get_basic(&args, &expire);
  heard.push_back(note + " expire=" + std::to_string(expire));
  return answer_notify(msg, heard);
}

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

TEST(FreedesktopNotifier, TheCallCarriesTheUrgencyOfTheChannelAndTheServicesOwnExpiry) {
  PrivateBus bus;
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon could not be started";
  BusService server(bus.address(), "org.freedesktop.Notifications", answer_notify_in_full);
  ASSERT_TRUE(server.ready());
  DebugLog log;
  FreedesktopNotifier notifier(log, bus.address());
  for (Importance importance :
       {Importance::Min, Importance::Low, Importance::Default, Importance::High}) {
    DeliveredNotification d = sample("t", "b");
    d.channel.importance = importance;
    notifier.notify(d);
  }
  notifier.wait_idle();
  const std::string low = "susssasa{sv}i actions=0 urgency=0 expire=-1";
  const std::string normal = "susssasa{sv}i actions=0 urgency=1 expire=-1";
  const std::string shown = "Brenvale|t|b";
  EXPECT_EQ(server.received(),
            (std::vector<std::string>{low, shown, low, shown, normal, shown, normal, shown}));
  EXPECT_EQ(error_lines(log), 0u);
}

// Bytes that are not UTF-8, and noncharacters, which the bus refuses in a string, are each
// shown as U+FFFD rather than losing the whole notification.
TEST(FreedesktopNotifier, TextTheBusWouldRefuseArrivesWithReplacementCharacters) {
  PrivateBus bus;
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon could not be started";
  FakeNotificationServer server(bus.address());
  ASSERT_TRUE(server.ready());
  struct Case {
    const char* sent;
    const char* shown;
  } cases[] = {
      {"plain \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "plain \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
      {"cut \xC3", "cut \xEF\xBF\xBD"},
      {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"U+FFFE \xEF\xBF\xBE", "U+FFFE \xEF\xBF\xBD"},
      {"U+FDD0 \xEF\xB7\x90", "U+FDD0 \xEF\xBF\xBD"},
      {"U+10FFFF \xF4\x8F\xBF\xBF", "U+10FFFF \xEF\xBF\xBD"},
      {"beyond \xF4\x90\x80\x80", "beyond \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  DebugLog log;
  FreedesktopNotifier notifier(log, bus.address());
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    notifier.notify(sample(c.sent, "ok"));
    expected.push_back(std::string("Brenvale|") + c.shown + "|ok");
  }
  notifier.wait_idle();
  EXPECT_EQ(server.received(), expected);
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
