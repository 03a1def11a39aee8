#include "platform/services/notify/FreedesktopNotifier.hpp"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DebugLog.hpp"

extern char** environ;

namespace brenvale {
namespace {

namespace fs = std::filesystem;

DeliveredNotification sample(std::string title, std::string text) {
  DeliveredNotification d;
  d.id = 1000;
  d.notification.title = std::move(title);
  d.notification.text = std::move(text);
  d.channel.id = "Dallowen";
  return d;
}

// A private session bus of our own: dbus-daemon on a socket in a fresh folder.
class PrivateBus {
 public:
  PrivateBus() {
    dir_ = fs::path(::testing::TempDir()) /
           ("bus-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::path socket = dir_ / "bus";
    address_ = "unix:path=" + socket.string();
    std::string listen = "--address=" + address_;
    std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"),
                               const_cast<char*>("--nofork"), listen.data(), nullptr};
    posix_spawn_file_actions_t quiet;  // its warnings about fd limits are noise here
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "dbus-daemon", &quiet, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; pid_ && i < 500 && !fs::exists(socket); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~PrivateBus() {
    if (pid_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  bool running() const { return pid_ != 0; }
  const std::string& address() const { return address_; }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
  std::string address_;
  pid_t pid_ = 0;
};

// Answers Notify calls on the bus and records their summary and body.
class FakeNotificationServer {
 public:
  explicit FakeNotificationServer(const std::string& address) {
    DBusError err;
    dbus_error_init(&err);
    conn_ = dbus_connection_open_private(address.c_str(), &err);
    if (conn_ && dbus_bus_register(conn_, &err)) {
      owned_ =
          dbus_bus_request_name(conn_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                &err) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    dbus_error_free(&err);
    if (owned_) thread_ = std::thread([this] { serve(); });
  }
  ~FakeNotificationServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  bool ready() const { return owned_; }
  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void serve() {
    while (!stop_ && dbus_connection_read_write(conn_, 20)) {
      while (DBusMessage* msg = dbus_connection_pop_message(conn_)) {
        if (dbus_message_is_method_call(msg, "org.freedesktop.Notifications", "Notify")) {
          answer(msg);
        }
        dbus_message_unref(msg);
      }
    }
  }
  void answer(DBusMessage* msg) {
    const char *app, *icon, *summary, *body;
    dbus_uint32_t replaces;
    if (dbus_message_get_args(msg, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                              DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING,
                              &body, DBUS_TYPE_INVALID)) {
      std::lock_guard lock(mutex_);
      received_.push_back(std::string(app) + "|" + summary + "|" + body);
    }
    DBusMessage* reply = dbus_message_new_method_return(msg);
    dbus_uint32_t id = 7;
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_connection_send(conn_, reply, nullptr);
    dbus_connection_flush(conn_);
    dbus_message_unref(reply);
  }

  DBusConnection* conn_ = nullptr;
  bool owned_ = false;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> received_;
  std::thread thread_;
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
