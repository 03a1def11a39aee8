// SQLite persistence of channels and scheduled notifications.
#include "platform/services/notify/NotificationStore.hpp"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

namespace brenvale {
namespace {

// Runs at each opening, so each statement must leave an existing store as it is. AUTOINCREMENT
// makes SQLite create sqlite_sequence, so the seeding has to follow the notifications table. A
// seed of 999 makes the first id 1000; once the row exists the counter is left alone, and ids of
// cancelled notifications are not given out again.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS channels(
  id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,
  importance INTEGER NOT NULL, bypass_dnd INTEGER NOT NULL, show_badge INTEGER NOT NULL,
  lights INTEGER NOT NULL, vibration INTEGER NOT NULL, vibration_pattern TEXT NOT NULL,
  lock_screen_visibility INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS notifications(
  id INTEGER PRIMARY KEY AUTOINCREMENT, channel_id TEXT NOT NULL,
  title TEXT NOT NULL, body TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL,
  color INTEGER, auto_cancel INTEGER NOT NULL, fire_time_ms INTEGER NOT NULL,
  state INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS notifications_due ON notifications(state, fire_time_ms);
INSERT INTO sqlite_sequence(name, seq)
  SELECT 'notifications', 999 WHERE NOT EXISTS
  (SELECT 1 FROM sqlite_sequence WHERE name = 'notifications');
)sql";
static_assert(NotificationStore::kFirstId == 1000, "the schema seeds the ids at 999");

using Query = SqliteDatabase::Query;
using Step = SqliteDatabase::Step;

constexpr int kBusyTimeoutMs = 250;  // another process writing: wait a little, not a frame

// An existing id is updated in place, with the numbered parameters serving both the insert and the
// update, so each value is bound once.
constexpr const char* kPutChannel =
    "INSERT INTO channels(id, name, description, importance, bypass_dnd, show_badge,"
    " lights, vibration, vibration_pattern, lock_screen_visibility)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"
    " ON CONFLICT(id) DO UPDATE SET name = ?2, description = ?3, importance = ?4,"
    " bypass_dnd = ?5, show_badge = ?6, lights = ?7, vibration = ?8,"
    " vibration_pattern = ?9, lock_screen_visibility = ?10";
// The channel check and the insert are one statement, so no other process can remove the channel
// between them. With an unknown channel the SELECT yields nothing and the statement still succeeds
// with zero rows changed, which add() tests for.
constexpr const char* kAdd =
    "INSERT INTO notifications(channel_id, title, body, small_icon, large_icon, color,"
    " auto_cancel, fire_time_ms, state)"
    " SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9"
    " WHERE EXISTS (SELECT 1 FROM channels WHERE id = ?1)";
constexpr const char* kStatus = "SELECT state FROM notifications WHERE id = ?1";
// Ids only grow, so the highest id is the newest notification.
constexpr const char* kStatusAt =
    "SELECT state FROM notifications WHERE fire_time_ms = ?1 AND title = ?2"
    " ORDER BY id DESC LIMIT 1";
constexpr const char* kRemove = "DELETE FROM notifications WHERE id = ?1";
// The column order is a contract with due(): 0 is the id, 1 to 7 are read by read_notification()
// and 8 to 17 by read_channel(). A column added or moved here needs the same change there. Equal
// fire times go out in id order.
constexpr const char* kDue =
    "SELECT n.id, n.title, n.body, n.small_icon, n.large_icon, n.color, n.auto_cancel,"
    " n.fire_time_ms, c.id, c.name, c.description, c.importance, c.bypass_dnd,"
    " c.show_badge, c.lights, c.vibration, c.vibration_pattern,"
    " c.lock_screen_visibility"
    " FROM notifications n JOIN channels c ON c.id = n.channel_id"
    " WHERE n.state = ?1 AND n.fire_time_ms <= ?2"
    " ORDER BY n.fire_time_ms, n.id LIMIT ?3";
// Uses the same join as kDue. Without it, a notification whose channel row is gone would give a
// past due time that due() never clears, and each poll would query.
constexpr const char* kNextDue =
    "SELECT MIN(n.fire_time_ms) FROM notifications n JOIN channels c ON c.id = n.channel_id"
    " WHERE n.state = ?1";
constexpr const char* kMarkDelivered = "UPDATE notifications SET state = ?1 WHERE id = ?2";

std::string join_pattern(const std::vector<std::int64_t>& pattern) {
  std::string out;
  for (auto ms : pattern) {
    if (!out.empty()) out += ',';
    out += std::to_string(ms);
  }
  return out;
}

// Reads back what join_pattern() wrote: "0,200,100" gives 0, 200 and 100, and an empty text gives
// an empty pattern. One character is skipped after each number without checking that it is a
// comma. Text that is no number, or one too large, ends the reading and keeps the values found so
// far.
std::vector<std::int64_t> split_pattern(const std::string& text) {
  std::vector<std::int64_t> out;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    std::int64_t v = 0;
    auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc{}) break;
    out.push_back(v);
    p = next < end ? next + 1 : next;
  }
  return out;
}

// Alpha takes the top byte, then red, green and blue: a 255, r 16, g 32, b 48 becomes 0xFF102030.
// Widening to 64 bits before the shift keeps an alpha of 128 or more from turning the number
// negative.
std::int64_t pack_color(Color32 c) {
  return (std::int64_t{c.a} << 24) | (std::int64_t{c.r} << 16) | (std::int64_t{c.g} << 8) | c.b;
}

Color32 unpack_color(std::int64_t v) {
  auto byte = [v](int shift) { return static_cast<std::uint8_t>((v >> shift) & 0xff); };
  return {byte(16), byte(8), byte(0), byte(24)};
}

// Cuts off anything finer than a millisecond. Storing and looking up by fire time both pass
// through here, so the equality test in kStatusAt matches even when the caller's clock is finer.
std::int64_t to_ms(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point from_ms(std::int64_t ms) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::milliseconds(ms)));
}

// These enum values, 1 and 2, are what the state column holds on disk; renumbering the enum would
// change the meaning of rows already stored.
constexpr std::int64_t kScheduled = static_cast<std::int64_t>(NotificationStatus::Scheduled);
constexpr std::int64_t kDelivered = static_cast<std::int64_t>(NotificationStatus::Delivered);

// The state column of the row a status query finds, if it finds one.
NotificationStatus read_status(Query& q) {
  switch (q.step()) {
    case Step::Row:
      // A state other than Delivered counts as Scheduled, so Absent is answered only when no row
      // was found.
      return q.integer(0) == kDelivered ? NotificationStatus::Delivered
                                        : NotificationStatus::Scheduled;
    case Step::Done:
      return NotificationStatus::Absent;
    case Step::Failed:
      break;
  }
  return NotificationStatus::Unavailable;
}

// Takes ten consecutive columns starting at first, in the order kDue selects them.
NotificationChannel read_channel(const Query& s, int first) {
  NotificationChannel c;
  c.id = s.text(first);
  c.name = s.text(first + 1);
  c.description = s.text(first + 2);
  c.importance = static_cast<Importance>(s.integer(first + 3));
  c.can_bypass_dnd = s.integer(first + 4) != 0;
  c.can_show_badge = s.integer(first + 5) != 0;
  c.enable_lights = s.integer(first + 6) != 0;
  c.enable_vibration = s.integer(first + 7) != 0;
  c.vibration_pattern = split_pattern(s.text(first + 8));
  c.lock_screen_visibility = static_cast<LockScreenVisibility>(s.integer(first + 9));
  return c;
}

Notification read_notification(const Query& s, int first) {
  Notification n;
  n.title = s.text(first);
  n.text = s.text(first + 1);
  n.small_icon = s.text(first + 2);
  n.large_icon = s.text(first + 3);
  // NULL means no accent colour, which is distinct from a stored 0, a fully transparent black.
  if (!s.is_null(first + 4)) n.color = unpack_color(s.integer(first + 4));
  n.should_auto_cancel = s.integer(first + 5) != 0;
  n.fire_time = from_ms(s.integer(first + 6));
  return n;
}

}  // namespace

// An empty error text is the sign of success. After a failure the database is closed even if
// opening got part of the way, so is_open() is false and later calls return open_error_ instead of
// reaching half-prepared statements.
NotificationStore::NotificationStore(const std::string& path) {
  auto opening = db_.open_recovering(path, "notification store", [&] { return open(path); });
  recovery_ = std::move(opening.recovery);
  open_error_ = std::move(opening.fault.text);
  if (!open_error_.empty()) close();
}

// Members are destroyed in reverse order of declaration, so the statements go before the database
// they belong to.
NotificationStore::~NotificationStore() = default;

SqliteDatabase::Fault NotificationStore::open(const std::string& path) {
  std::error_code ec;
  auto folder = std::filesystem::path(path).parent_path();
  // A bare file name has no parent folder, and creating an empty path would be an error.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return {"cannot create the folder of " + path + ": " + ec.message()};
  // The damaged flag is passed on with the longer message, here and after set-up, so that
  // open_recovering() still learns of it.
  if (auto fault = db_.open(path, kBusyTimeoutMs); !fault.ok())
    return {"cannot open " + path + ": " + fault.text, fault.damaged};
  if (auto fault = db_.set_up(kSchema); !fault.ok())
    return {"cannot set up " + path + ": " + fault.text, fault.damaged};
  // Has to follow the set-up: SQLite compiles a statement against the existing schema, so in a new
  // file these would fail for want of tables.
  Result<void> prepared = db_.prepare_all({{&put_channel_, kPutChannel},
                                           {&add_, kAdd},
                                           {&status_, kStatus},
                                           {&status_at_, kStatusAt},
                                           {&remove_, kRemove},
                                           {&due_, kDue},
                                           {&next_due_, kNextDue},
                                           {&mark_delivered_, kMarkDelivered}});
  if (!prepared) return {"cannot prepare the queries of " + path + ": " + prepared.error()};
  return {};
}

void NotificationStore::close() {
  // Statements are dropped first because SQLite does not fully close a connection that still has
  // prepared statements.
  for (auto* stmt :
       {&put_channel_, &add_, &status_, &status_at_, &remove_, &due_, &next_due_, &mark_delivered_})
    *stmt = {};
  db_.close();
}

// Each method fetches its statement here after its is_open() test, so refused calls are not
// counted, while queries that fail in a step are.
SqliteDatabase::Query NotificationStore::query(const SqliteDatabase::Statement& statement) {
  ++queries_run_;
  return Query(statement);
}

// Takes the connection's latest error, so it must be called right after the failing step, before
// another call replaces the message.
std::string NotificationStore::error_text(const char* what) const {
  return std::string(what) + ": " + db_.error_message();
}

Result<void> NotificationStore::put_channel(const NotificationChannel& c) {
  if (!db_.is_open()) return Failure{open_error_};
  if (c.id.empty()) return Failure{"a channel needs an id"};
  Query s = query(put_channel_);
  s.bind(1, c.id).bind(2, c.name).bind(3, c.description);
  s.bind(4, std::int64_t{static_cast<int>(c.importance)});
  s.bind(5, std::int64_t{c.can_bypass_dnd}).bind(6, std::int64_t{c.can_show_badge});
  s.bind(7, std::int64_t{c.enable_lights}).bind(8, std::int64_t{c.enable_vibration});
  s.bind(9, join_pattern(c.vibration_pattern));
  s.bind(10, std::int64_t{static_cast<int>(c.lock_screen_visibility)});
  // A statement that returns no rows ends in Done at its first step, so anything else is a
  // failure.
  if (s.step() != Step::Done) return Failure{error_text("cannot store the channel")};
  return {};
}

Result<int> NotificationStore::add(const Notification& n, const std::string& channel_id) {
  if (!db_.is_open()) return Failure{open_error_};
  Query s = query(add_);
  s.bind(1, channel_id).bind(2, n.title).bind(3, n.text).bind(4, n.small_icon);
  s.bind(5, n.large_icon);
  if (n.color) {
    s.bind(6, pack_color(*n.color));
  } else {
    s.bind_null(6);
  }
  // The state is Scheduled even if the fire time has passed; such a notification is simply due at
  // once.
  s.bind(7, std::int64_t{n.should_auto_cancel}).bind(8, to_ms(n.fire_time)).bind(9, kScheduled);
  if (s.step() != Step::Done) return Failure{error_text("cannot store the notification")};
  // Must be tested before the row id is read: when nothing was inserted, last_insert_rowid() still
  // holds the id of an earlier insert.
  if (db_.changes() == 0) return Failure{"no channel \"" + channel_id + "\""};
  return static_cast<int>(db_.last_insert_rowid());
}

NotificationStatus NotificationStore::status(int id) {
  if (!db_.is_open()) return NotificationStatus::Unavailable;
  Query s = query(status_);
  s.bind(1, std::int64_t{id});
  return read_status(s);
}

NotificationStatus NotificationStore::status(std::chrono::system_clock::time_point fire_time,
                                             const std::string& title) {
  if (!db_.is_open()) return NotificationStatus::Unavailable;
  Query s = query(status_at_);
  s.bind(1, to_ms(fire_time)).bind(2, title);
  return read_status(s);
}

Result<void> NotificationStore::remove(int id) {
  if (!db_.is_open()) return Failure{open_error_};
  Query s = query(remove_);
  // Deleting an id that has no row also ends in Done, which is why cancelling twice succeeds.
  s.bind(1, std::int64_t{id});
  if (s.step() != Step::Done) return Failure{error_text("cannot cancel the notification")};
  return {};
}

// All rows are copied out before returning, so the caller can mark them delivered without changing
// a table that is still being read.
Result<std::vector<DeliveredNotification>> NotificationStore::due(std::int64_t now_ms, int limit) {
  if (!db_.is_open()) return Failure{open_error_};
  std::vector<DeliveredNotification> out;
  Query s = query(due_);
  s.bind(1, kScheduled).bind(2, now_ms).bind(3, std::int64_t{limit});
  Step step;
  while ((step = s.step()) == Step::Row) {
    out.push_back({static_cast<int>(s.integer(0)), read_notification(s, 1), read_channel(s, 8)});
  }
  // A failure part way discards the rows already read. Nothing was marked, so they stay scheduled
  // for a later call.
  if (step != Step::Done) return Failure{error_text("cannot read due notifications")};
  return out;
}

Result<std::optional<std::int64_t>> NotificationStore::next_due() {
  if (!db_.is_open()) return Failure{open_error_};
  Query s = query(next_due_);
  s.bind(1, kScheduled);
  if (s.step() != Step::Row) return Failure{error_text("cannot read the next due time")};
  // MIN without matching rows still yields one row, holding NULL; so NULL means nothing is
  // scheduled, while a missing row means the query failed.
  if (s.is_null(0)) return std::optional<std::int64_t>();
  return std::optional<std::int64_t>(s.integer(0));
}

Result<void> NotificationStore::mark_delivered(int id) {
  if (!db_.is_open()) return Failure{open_error_};
  Query s = query(mark_delivered_);
  // An id with no row updates nothing and still succeeds.
  s.bind(1, kDelivered).bind(2, std::int64_t{id});
  if (s.step() != Step::Done) return Failure{error_text("cannot mark the notification delivered")};
  return {};
}

}  // namespace brenvale
