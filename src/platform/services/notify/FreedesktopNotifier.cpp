// The notifier's lane and its Notify calls over sd-bus.
#include "platform/services/notify/FreedesktopNotifier.hpp"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/core/DebugLog.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/services/system/SessionBus.hpp"

namespace brenvale {
namespace {

// sd-bus refuses strings that are not UTF-8 or hold noncharacters: those become U+FFFD.
std::string valid_utf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (char32_t c : Utf8::decode(in)) {
    bool noncharacter = (c & 0xfffe) == 0xfffe || (c >= 0xfdd0 && c <= 0xfdef);
    out += Utf8::encode(noncharacter ? U'\uFFFD' : c);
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

// One Notify call: no actions, the urgency as the only hint, the service's own expiry.
Result<void> call_notify(SessionBus& bus, const DeliveredNotification& d) {
  const std::string icon = valid_utf8(d.notification.small_icon);
  const std::string summary = valid_utf8(d.notification.title);
  const std::string body = escape_markup(valid_utf8(d.notification.text));
  return bus.call_method("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.Notifications", "Notify", "susssasa{sv}i", "Brenvale",
                         std::uint32_t{0}, icon.c_str(), summary.c_str(), body.c_str(), 0u, 1u,
                         "urgency", "y", int{urgency(d.channel.importance)}, std::int32_t{-1});
}

// Shows d, connecting first when there is no connection; a failure says why it was not shown.
// A connection that failed or broke is dropped, to be made again for the next notification.
Result<void> show(std::unique_ptr<SessionBus>& bus, const std::string& address, int timeout_ms,
                  const DeliveredNotification& d) {
  if (address.empty()) return Failure{"no session bus"};
  if (!bus) bus = std::make_unique<SessionBus>(address, timeout_ms);
  Result<void> shown = bus->is_open() ? call_notify(*bus, d) : Failure{bus->error()};
  if (!bus->is_open()) bus.reset();
  return shown;
}

}  // namespace

std::string FreedesktopNotifier::session_bus_address() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address ? address : "";
}

FreedesktopNotifier::FreedesktopNotifier(DebugLog& log, std::string bus_address, int timeout_ms)
    : log_(log), bus_address_(std::move(bus_address)), timeout_ms_(timeout_ms) {}

FreedesktopNotifier::~FreedesktopNotifier() {
  lane_.drop_queued();
}

void FreedesktopNotifier::notify(const DeliveredNotification& notification) {
  lane_.post([this, notification] { deliver(notification); });
}

void FreedesktopNotifier::wait_idle() {
  lane_.wait_idle();
}

void FreedesktopNotifier::deliver(const DeliveredNotification& notification) {
  // A connection that broke since it was last used fails without words, and is not warned of.
  Result<void> shown = show(bus_, bus_address_, timeout_ms_, notification);
  if (!shown.error().empty() && !std::exchange(warned_, true))
    log_.error("desktop notifications not shown: " + shown.error());
}

}  // namespace brenvale
