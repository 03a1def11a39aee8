// The local notification service on the desktop: channels and notifications persist in a
// SQLite file; while the app runs, poll() hands each due notification to a sink (the
// desktop's notification service, or a recorder in tests) and marks it delivered. Between
// due times a poll runs no query: it knows when the next notification falls due, and
// forgets that on every send or cancel. Rows another process adds are seen from then on.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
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

  // store_path: the SQLite file. A damaged file set aside for a fresh one is logged in one
  // line; a store that cannot be opened is logged once, and every status is then Unavailable.
  LocalNotificationService(const std::string& store_path, DebugLog& log, NotificationSink sink);

  Result<void> register_channel(const NotificationChannel& channel) override;
  Result<int> send(const Notification& notification, const std::string& channel_id) override;
  NotificationStatus status(int id) override;
  NotificationStatus status(std::chrono::system_clock::time_point fire_time,
                            const std::string& title) override;
  Result<void> cancel(int id) override;

  // UI thread, once a frame: delivers what is due at now. Each notification is marked
  // delivered before it is handed over, so it is shown at most once.
  void poll(std::chrono::system_clock::time_point now);

  // Queries run on the store so far.
  std::uint64_t queries_run() const { return store_.queries_run(); }

 private:
  // When poll() next has to look (ms since the epoch): the next due time, or never.
  std::int64_t next_wake();

  NotificationStore store_;
  DebugLog& log_;
  NotificationSink sink_;
  std::optional<std::int64_t> wake_at_;  // none: ask the store
};

}  // namespace brenvale
