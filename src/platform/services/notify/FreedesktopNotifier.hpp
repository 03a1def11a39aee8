// Shows notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Calls are made on a thread of its
// own with a short time-out, so a frame never waits for the bus; without a bus or a
// notification service it logs once and drops what it is given.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/services/notify/NotificationTypes.hpp"

namespace brenvale {

class DebugLog;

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
  void run(const std::stop_token& stop);

  DebugLog& log_;
  std::string bus_address_;
  int timeout_ms_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<DeliveredNotification> queue_;
  bool busy_ = false;
  std::jthread worker_;  // last: starts once everything above is ready
};

}  // namespace brenvale
