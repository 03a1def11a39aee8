// Scheduling into the store and delivering due notifications.
#include "platform/services/notify/LocalNotificationService.hpp"

#include <limits>
#include <utility>

#include "platform/core/DebugLog.hpp"

namespace brenvale {

LocalNotificationService::LocalNotificationService(const std::string& store_path, DebugLog& log,
                                                   NotificationSink sink)
    : store_(store_path), log_(log), sink_(std::move(sink)) {
  if (!store_.recovery().empty()) log_.error(store_.recovery());
  if (!store_.is_open()) log_.error("notifications unavailable: " + store_.open_error());
}

Result<void> LocalNotificationService::register_channel(const NotificationChannel& channel) {
  return store_.put_channel(channel);
}

Result<int> LocalNotificationService::send(const Notification& notification,
                                           const std::string& channel_id) {
  auto sent = store_.add(notification, channel_id);
  // The new notification may fall due before the remembered time, so that time is dropped and the
  // next poll asks the store. A failed send adds no row and leaves it valid.
  if (sent.ok()) wake_at_.reset();
  return sent;
}

NotificationStatus LocalNotificationService::status(int id) {
  return store_.status(id);
}

NotificationStatus LocalNotificationService::status(std::chrono::system_clock::time_point fire_time,
                                                    const std::string& title) {
  return store_.status(fire_time, title);
}

Result<void> LocalNotificationService::cancel(int id) {
  wake_at_.reset();
  return store_.remove(id);
}

void LocalNotificationService::poll(std::chrono::system_clock::time_point now) {
  if (!store_.is_open()) return;
  auto now_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  if (!wake_at_) wake_at_ = next_wake();
  // next_wake() answers in extremes that settle this test: the smallest value, after a failed
  // read, lets the poll through to query; the largest, when nothing is scheduled, ends each poll
  // here until a send or cancel.
  if (now_ms < *wake_at_) return;
  wake_at_.reset();  // whatever happens below, the next poll asks the store again
  // With 20 due, this poll takes 16. The next finds a wake time already past and takes the other
  // 4, provided the first 16 were marked.
  auto due = store_.due(now_ms, kMaxPerPoll);
  if (!due) {
    log_.error(due.error());
    return;
  }
  for (const auto& d : *due) {
    // Marking comes before the sink, so a process that dies between the two loses that
    // notification instead of showing it twice after a restart.
    auto marked = store_.mark_delivered(d.id);
    if (!marked.ok()) {
      log_.error(marked.error());  // tried again next frame
      continue;
    }
    if (sink_) sink_(d);
  }
}

std::int64_t LocalNotificationService::next_wake() {
  auto next = store_.next_due();
  if (!next) {
    log_.error(next.error());
    return std::numeric_limits<std::int64_t>::min();  // ask again next frame
  }
  return next->value_or(std::numeric_limits<std::int64_t>::max());
}

}  // namespace brenvale
