// Shows notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Calls are made on a thread of its
// own with a short time-out, so a frame never waits for the bus; without a bus or a
// notification service it logs once and drops what it is given.
#pragma once

#include <memory>
#include <string>

#include "platform/core/TaskLane.hpp"

#include "platform/services/notify/NotificationTypes.hpp"

namespace brenvale {

class DebugLog;
class SessionBus;

class FreedesktopNotifier {
 public:
  static constexpr int kDefaultTimeoutMs = 1000;

  // The session bus's address from the environment, or "" when there is none.
  static std::string session_bus_address();

  // bus_address "": no bus, nothing is shown.
  explicit FreedesktopNotifier(DebugLog& log, std::string bus_address = session_bus_address(),
                               int timeout_ms = kDefaultTimeoutMs);
  // Waits for the call in flight (at most its time-out); drops the ones still queued.
  ~FreedesktopNotifier();
  FreedesktopNotifier(const FreedesktopNotifier&) = delete;
  FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

  // Any thread; returns at once.
  void notify(const DeliveredNotification& notification);
  // Blocks until everything queued so far has been shown or dropped.
  void wait_idle();

 private:
  // Lane job: shows one notification; the first failure is logged, later ones are not.
  void deliver(const DeliveredNotification& notification);

  DebugLog& log_;
  std::string bus_address_;
  int timeout_ms_;
  // The lane's own: the connection, made at the first notification, and whether it warned.
  std::unique_ptr<SessionBus> bus_;
  bool warned_ = false;
  TaskLane lane_;  // last: its jobs use the members above until it is idle
};

}  // namespace brenvale
