// SQLite persistence of channels and scheduled notifications.
#include "platform/services/notify/NotificationStore.hpp"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/services/data/SqliteDamage.hpp"

namespace brenvale {
namespace {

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

// One use of a statement the store keeps prepared: bind by position from 1, step, read
// columns from 0; reset and unbound when the use ends, ready for the next. Each use counts
// as a query run.
class Statement {
 public:
  Statement(sqlite3_stmt* stmt, std::uint64_t& runs) : stmt_(stmt) { ++runs; }
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return stmt_ != nullptr; }
  Statement& bind(int i, const std::string& v) {
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  Statement& bind_null(int i) {
    sqlite3_bind_null(stmt_, i);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return prepared() ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
  bool is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

constexpr const char* kPutChannel =
    "INSERT INTO channels(id, name, description, importance, bypass_dnd, show_badge,"
    " lights, vibration, vibration_pattern, lock_screen_visibility)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"
    " ON CONFLICT(id) DO UPDATE SET name = ?2, description = ?3, importance = ?4,"
    " bypass_dnd = ?5, show_badge = ?6, lights = ?7, vibration = ?8,"
    " vibration_pattern = ?9, lock_screen_visibility = ?10";
constexpr const char* kAdd =
    "INSERT INTO notifications(channel_id, title, body, small_icon, large_icon, color,"
    " auto_cancel, fire_time_ms, state)"
    " SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9"
    " WHERE EXISTS (SELECT 1 FROM channels WHERE id = ?1)";
constexpr const char* kStatus = "SELECT state FROM notifications WHERE id = ?1";
constexpr const char* kStatusAt =
    "SELECT state FROM notifications WHERE fire_time_ms = ?1 AND title = ?2"
    " ORDER BY id DESC LIMIT 1";
constexpr const char* kRemove = "DELETE FROM notifications WHERE id = ?1";
constexpr const char* kDue =
    "SELECT n.id, n.title, n.body, n.small_icon, n.large_icon, n.color, n.auto_cancel,"
    " n.fire_time_ms, c.id, c.name, c.description, c.importance, c.bypass_dnd,"
    " c.show_badge, c.lights, c.vibration, c.vibration_pattern,"
    " c.lock_screen_visibility"
    " FROM notifications n JOIN channels c ON c.id = n.channel_id"
    " WHERE n.state = ?1 AND n.fire_time_ms <= ?2"
    " ORDER BY n.fire_time_ms, n.id LIMIT ?3";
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

std::int64_t pack_color(Color32 c) {
  return (std::int64_t{c.a} << 24) | (std::int64_t{c.r} << 16) | (std::int64_t{c.g} << 8) | c.b;
}

Color32 unpack_color(std::int64_t v) {
  auto byte = [v](int shift) { return static_cast<std::uint8_t>((v >> shift) & 0xff); };
  return {byte(16), byte(8), byte(0), byte(24)};
}

std::int64_t to_ms(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point from_ms(std::int64_t ms) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::milliseconds(ms)));
}

constexpr std::int64_t kScheduled = static_cast<std::int64_t>(NotificationStatus::Scheduled);
constexpr std::int64_t kDelivered = static_cast<std::int64_t>(NotificationStatus::Delivered);

// The state column of the row a status query finds, if it finds one.
NotificationStatus read_status(Statement& s) {
  switch (s.step()) {
    case SQLITE_ROW:
      return s.integer(0) == kDelivered ? NotificationStatus::Delivered
                                        : NotificationStatus::Scheduled;
    case SQLITE_DONE:
      return NotificationStatus::Absent;
    default:
      return NotificationStatus::Unavailable;
  }
}

NotificationChannel read_channel(const Statement& s, int first) {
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

Notification read_notification(const Statement& s, int first) {
  Notification n;
  n.title = s.text(first);
  n.text = s.text(first + 1);
  n.small_icon = s.text(first + 2);
  n.large_icon = s.text(first + 3);
  if (!s.is_null(first + 4)) n.color = unpack_color(s.integer(first + 4));
  n.should_auto_cancel = s.integer(first + 5) != 0;
  n.fire_time = from_ms(s.integer(first + 6));
  return n;
}

}  // namespace

void NotificationStore::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void NotificationStore::StatementFinalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

NotificationStore::NotificationStore(const std::string& path) {
  OpenFault fault = open(path);
  if (fault.damaged) {
    if (db_) SqliteDamage::leave_journal_as_found(db_.get(), path);
    close();
    if (std::string aside = SqliteDamage::set_aside(path); !aside.empty()) {
      recovery_ = "notification store " + path + " is damaged (" + fault.text + "); kept it as " +
                  aside + " and started a fresh one";
      fault = open(path);
    }
  }
  open_error_ = fault.text;
  if (!open_error_.empty()) close();
}

NotificationStore::~NotificationStore() = default;

NotificationStore::OpenFault NotificationStore::open(const std::string& path) {
  std::error_code ec;
  auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return {"cannot create the folder of " + path + ": " + ec.message()};
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // closed also when opening failed
  if (rc != SQLITE_OK)
    return {error_text(("cannot open " + path).c_str()), SqliteDamage::is_damage(rc)};
  sqlite3_busy_timeout(db_.get(), 250);  // another process writing: wait a little, not a frame
  const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
  std::string fault;
  if (sqlite3_exec(db_.get(), setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    fault = sqlite3_errmsg(db_.get());
  } else {
    fault = SqliteDamage::quick_check(db_.get());  // a few rows: the check costs next to nothing
  }
  if (fault.empty() && sqlite3_exec(db_.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    fault = sqlite3_errmsg(db_.get());
  if (!fault.empty()) {
    return {"cannot set up " + path + ": " + fault, SqliteDamage::is_damage(db_.get(), fault)};
  }
  if (!prepare_all()) return {error_text(("cannot prepare the queries of " + path).c_str())};
  return {};
}

void NotificationStore::close() {
  for (auto* stmt :
       {&put_channel_, &add_, &status_, &status_at_, &remove_, &due_, &next_due_, &mark_delivered_})
    stmt->reset();
  db_.reset();
}

bool NotificationStore::prepare_all() {
  const std::pair<PreparedStatement*, const char*> all[] = {
      {&put_channel_, kPutChannel}, {&add_, kAdd},
      {&status_, kStatus},          {&status_at_, kStatusAt},
      {&remove_, kRemove},          {&due_, kDue},
      {&next_due_, kNextDue},       {&mark_delivered_, kMarkDelivered}};
  for (auto [stmt, sql] : all) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
      return false;
    }
    stmt->reset(raw);
  }
  return true;
}

std::string NotificationStore::error_text(const char* what) const {
  std::string text = what;
  if (db_) text += std::string(": ") + sqlite3_errmsg(db_.get());
  return text;
}

NotifyResult NotificationStore::put_channel(const NotificationChannel& c) {
  if (!db_) return {open_error_};
  if (c.id.empty()) return {"a channel needs an id"};
  Statement s(put_channel_.get(), queries_run_);
  s.bind(1, c.id).bind(2, c.name).bind(3, c.description);
  s.bind(4, std::int64_t{static_cast<int>(c.importance)});
  s.bind(5, std::int64_t{c.can_bypass_dnd}).bind(6, std::int64_t{c.can_show_badge});
  s.bind(7, std::int64_t{c.enable_lights}).bind(8, std::int64_t{c.enable_vibration});
  s.bind(9, join_pattern(c.vibration_pattern));
  s.bind(10, std::int64_t{static_cast<int>(c.lock_screen_visibility)});
  if (s.step() != SQLITE_DONE) return {error_text("cannot store the channel")};
  return {};
}

SendResult NotificationStore::add(const Notification& n, const std::string& channel_id) {
  if (!db_) return {-1, open_error_};
  Statement s(add_.get(), queries_run_);
  s.bind(1, channel_id).bind(2, n.title).bind(3, n.text).bind(4, n.small_icon);
  s.bind(5, n.large_icon);
  if (n.color) {
    s.bind(6, pack_color(*n.color));
  } else {
    s.bind_null(6);
  }
  s.bind(7, std::int64_t{n.should_auto_cancel}).bind(8, to_ms(n.fire_time)).bind(9, kScheduled);
  if (s.step() != SQLITE_DONE) return {-1, error_text("cannot store the notification")};
  if (sqlite3_changes(db_.get()) == 0) return {-1, "no channel \"" + channel_id + "\""};
  return {static_cast<int>(sqlite3_last_insert_rowid(db_.get())), ""};
}

NotificationStatus NotificationStore::status(int id) {
  if (!db_) return NotificationStatus::Unavailable;
  Statement s(status_.get(), queries_run_);
  s.bind(1, std::int64_t{id});
  return read_status(s);
}

NotificationStatus NotificationStore::status(std::chrono::system_clock::time_point fire_time,
                                             const std::string& title) {
  if (!db_) return NotificationStatus::Unavailable;
  Statement s(status_at_.get(), queries_run_);
  s.bind(1, to_ms(fire_time)).bind(2, title);
  return read_status(s);
}

NotifyResult NotificationStore::remove(int id) {
  if (!db_) return {open_error_};
  Statement s(remove_.get(), queries_run_);
  s.bind(1, std::int64_t{id});
  if (s.step() != SQLITE_DONE) return {error_text("cannot cancel the notification")};
  return {};
}

std::vector<DeliveredNotification> NotificationStore::due(std::int64_t now_ms, int limit,
                                                          std::string& error) {
  std::vector<DeliveredNotification> out;
  if (!db_) {
    error = open_error_;
    return out;
  }
  Statement s(due_.get(), queries_run_);
  s.bind(1, kScheduled).bind(2, now_ms).bind(3, std::int64_t{limit});
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
    out.push_back({static_cast<int>(s.integer(0)), read_notification(s, 1), read_channel(s, 8)});
  }
  if (rc != SQLITE_DONE) error = error_text("cannot read due notifications");
  return out;
}

std::optional<std::int64_t> NotificationStore::next_due(std::string& error) {
  if (!db_) {
    error = open_error_;
    return std::nullopt;
  }
  Statement s(next_due_.get(), queries_run_);
  s.bind(1, kScheduled);
  if (s.step() != SQLITE_ROW) {
    error = error_text("cannot read the next due time");
    return std::nullopt;
  }
  if (s.is_null(0)) return std::nullopt;
  return s.integer(0);
}

NotifyResult NotificationStore::mark_delivered(int id) {
  if (!db_) return {open_error_};
  Statement s(mark_delivered_.get(), queries_run_);
  s.bind(1, kDelivered).bind(2, std::int64_t{id});
  if (s.step() != SQLITE_DONE) return {error_text("cannot mark the notification delivered")};
  return {};
}

}  // namespace brenvale
