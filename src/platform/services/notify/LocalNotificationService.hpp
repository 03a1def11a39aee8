// The local notification service on the desktop: channels and notifications persist in a
// SQLite file; while the app runs, poll() hands each due notification to a sink (the
// desktop's notification service, or a recorder in tests) and marks it delivered.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/services/notify/NotificationService.hpp"
#include "platform/services/notify/NotificationStore.hpp"

namespace brenvale {

class DebugLog;

// Shows a due notification; must return quickly (it runs inside a frame).
using NotificationSink = std::function<void(const DeliveredNotification&)>;

class LocalNotificationService final : public NotificationService {
 public:
  // At most this many notifications are handed over per poll; the rest wait a frame.
  static constexpr int kMaxPerPoll = 16;

  // store_path: the SQLite file. A store that cannot be opened is logged once, and every
  // status is then Unavailable.
  LocalNotificationService(const std::string& store_path, DebugLog& log, NotificationSink sink);

  NotifyResult register_channel(const NotificationChannel& channel) override;
  SendResult send(const Notification& notification, const std::string& channel_id) override;
  NotificationStatus status(int id) override;
  NotifyResult cancel(int id) override;

  // UI thread, once a frame: delivers what is due at now. Each notification is marked
  // delivered before it is handed over, so it is shown at most once.
  void poll(std::chrono::system_clock::time_point now);

 private:
  NotificationStore store_;
  DebugLog& log_;
  NotificationSink sink_;
};

}  // namespace brenvale
