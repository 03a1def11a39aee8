// Channels and notifications kept in a SQLite file (WAL, bound parameters only), so they
// survive restarts. Its queries are prepared once, when it opens. A damaged file (not a
// database, failing its integrity check) is renamed aside, never deleted, and a fresh store
// started; a store that cannot be opened at all says why and refuses every call.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/data/SqliteDatabase.hpp"
#include "platform/services/notify/NotificationTypes.hpp"

namespace brenvale {

class NotificationStore {
 public:
  // Notification ids start here, far above small numbers callers may derive ids from.
  static constexpr int kFirstId = 1000;

  // Creates the file and its folder when missing.
  explicit NotificationStore(const std::string& path);
  ~NotificationStore();
  NotificationStore(const NotificationStore&) = delete;
  NotificationStore& operator=(const NotificationStore&) = delete;

  bool is_open() const { return db_.is_open(); }
  // Why the store could not be opened.
  const std::string& open_error() const { return open_error_; }
  // One line for the log when a damaged file was set aside at opening: the file, the fault
  // and where it now lies; empty otherwise.
  const std::string& recovery() const { return recovery_; }

  // Inserts or updates the channel with the same id.
  Result<void> put_channel(const NotificationChannel& channel);
  // Fails when channel_id names no channel.
  // Stores a scheduled notification under a fresh id.
  Result<int> add(const Notification& notification, const std::string& channel_id);
  // Unavailable when the store is not open or cannot be read.
  NotificationStatus status(int id);
  // The same for the newest notification kept with this fire time (to the millisecond) and
  // title; Absent when there is none.
  NotificationStatus status(std::chrono::system_clock::time_point fire_time,
                            const std::string& title);
  // Forgets the notification; an absent id is no error.
  Result<void> remove(int id);
  // Scheduled notifications due at now_ms (milliseconds since the epoch), oldest first.
  Result<std::vector<DeliveredNotification>> due(std::int64_t now_ms, int limit);
  // Delivered notifications are never handed out by due() again.
  Result<void> mark_delivered(int id);
  // The fire time (ms since the epoch) of the earliest scheduled notification that due()
  // would hand out; none when nothing is scheduled.
  Result<std::optional<std::int64_t>> next_due();

  // How many queries the store has run since it opened (a yardstick for idle frames).
  std::uint64_t queries_run() const { return queries_run_; }

 private:
  // Makes the folder, opens and sets up the file; prepares the queries once nothing is found
  // damaged.
  SqliteDatabase::Fault open(const std::string& path);
  void close();
  // One use of a statement, counted as a query run.
  SqliteDatabase::Query query(const SqliteDatabase::Statement& statement);
  std::string error_text(const char* what) const;

  SqliteDatabase db_;
  std::string open_error_;
  std::string recovery_;
  SqliteDatabase::Statement put_channel_, add_, status_, status_at_, remove_, due_, next_due_,
      mark_delivered_;
  std::uint64_t queries_run_ = 0;
};

}  // namespace brenvale
