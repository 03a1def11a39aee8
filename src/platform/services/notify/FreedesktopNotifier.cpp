// The notifier's thread and its Notify calls over libdbus.
#include "platform/services/notify/FreedesktopNotifier.hpp"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/core/DebugLog.hpp"

namespace brenvale {
namespace {

struct ConnectionCloser {
  void operator()(DBusConnection* c) const {
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
};
struct MessageUnref {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
struct ErrorFree {
  DBusError error;
  ErrorFree() { dbus_error_init(&error); }
  ~ErrorFree() { dbus_error_free(&error); }
  std::string text() const { return std::string(error.name) + ": " + error.message; }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// libdbus refuses strings that are not UTF-8: bad bytes become U+FFFD.
std::string valid_utf8(const std::string& in) {
  if (dbus_validate_utf8(in.c_str(), nullptr)) return in;
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    auto lead = static_cast<unsigned char>(in[i]);
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    std::string seq = in.substr(i, len);
    if (lead != 0 && seq.size() == len && dbus_validate_utf8(seq.c_str(), nullptr)) {
      out += seq;
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// Notification services may read markup in the body; remote text must stay text.
std::string escape_markup(const std::string& in) {
  std::string out;
  for (char c : in) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::uint8_t urgency(Importance importance) {
  return importance <= Importance::Low ? 0 : 1;  // low, normal; critical never expires
}

bool append_string(DBusMessageIter* it, const std::string& s) {
  const char* p = s.c_str();
  return dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
}

bool append_urgency_hint(DBusMessageIter* it, std::uint8_t level) {
  DBusMessageIter hints, entry, value;
  const char* key = "urgency";
  return dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
         dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
         dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &value) &&
         dbus_message_iter_append_basic(&value, DBUS_TYPE_BYTE, &level) &&
         dbus_message_iter_close_container(&entry, &value) &&
         dbus_message_iter_close_container(&hints, &entry) &&
         dbus_message_iter_close_container(it, &hints);
}

Message notify_message(const DeliveredNotification& d) {
  Message m(dbus_message_new_method_call("org.freedesktop.Notifications",
                                         "/org/freedesktop/Notifications",
                                         "org.freedesktop.Notifications", "Notify"));
  if (!m) return m;
  DBusMessageIter it, actions;
  dbus_message_iter_init_append(m.get(), &it);
  dbus_uint32_t replaces = 0;
  dbus_int32_t expire = -1;  // the service's default
  bool ok = append_string(&it, "Brenvale") &&
            dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
            append_string(&it, valid_utf8(d.notification.small_icon)) &&
            append_string(&it, valid_utf8(d.notification.title)) &&
            append_string(&it, escape_markup(valid_utf8(d.notification.text))) &&
            dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &actions) &&
            dbus_message_iter_close_container(&it, &actions) &&
            append_urgency_hint(&it, urgency(d.channel.importance)) &&
            dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);
  if (!ok) m.reset();
  return m;
}

// A private connection, so closing it never touches a connection shared with others.
Connection connect(const std::string& address, std::string& error) {
  ErrorFree err;
  Connection c(dbus_connection_open_private(address.c_str(), &err.error));
  if (!c) {
    error = err.text();
    return c;
  }
  dbus_connection_set_exit_on_disconnect(c.get(), FALSE);  // the default ends the process
  if (!dbus_bus_register(c.get(), &err.error)) {
    error = err.text();
    c.reset();
  }
  return c;
}

}  // namespace

std::string FreedesktopNotifier::session_bus_address() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address ? address : "";
}

FreedesktopNotifier::FreedesktopNotifier(DebugLog& log, std::string bus_address, int timeout_ms)
    : log_(log),
      bus_address_(std::move(bus_address)),
      timeout_ms_(timeout_ms),
      worker_([this](const std::stop_token& stop) { run(stop); }) {}

FreedesktopNotifier::~FreedesktopNotifier() = default;

void FreedesktopNotifier::notify(const DeliveredNotification& notification) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(notification);
  }
  changed_.notify_all();
}

void FreedesktopNotifier::wait_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void FreedesktopNotifier::run(const std::stop_token& stop) {
  Connection bus;
  bool warned = false;
  auto warn_once = [&](const std::string& why) {
    if (!std::exchange(warned, true)) log_.error("desktop notifications not shown: " + why);
  };
  for (;;) {
    DeliveredNotification next;
    {
      std::unique_lock lock(mutex_);
      if (!changed_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
      if (stop.stop_requested()) return;
      next = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
    }
    std::string error;
    if (bus_address_.empty()) error = "no session bus";
    if (!bus && error.empty()) bus = connect(bus_address_, error);
    Message call = bus ? notify_message(next) : Message{};
    if (bus && !call) error = "cannot build the Notify call";
    if (call) {
      ErrorFree err;
      Message reply(dbus_connection_send_with_reply_and_block(bus.get(), call.get(), timeout_ms_,
                                                              &err.error));
      if (!reply) error = err.text();
      if (!dbus_connection_get_is_connected(bus.get())) bus.reset();  // connect again next time
    }
    if (!error.empty()) warn_once(error);
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    changed_.notify_all();
  }
}

}  // namespace brenvale
