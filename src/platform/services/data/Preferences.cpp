// One table; the value column has no declared type, so SQLite keeps each value's own type
// (integer or text) and a read can tell an int from a string.
#include "platform/services/data/Preferences.hpp"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/services/data/SqliteDamage.hpp"

namespace brenvale {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 5000;  // another process's write rarely takes a millisecond

constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value);";

// SQLite answers "locked" without waiting where waiting could deadlock, as when two
// processes set up a new file at once; that is retried for as long as a busy wait lasts.
std::string exec_retrying(sqlite3* db, const char* sql) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (true) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    std::string error = rc == SQLITE_OK ? "" : message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    if (!busy || std::chrono::steady_clock::now() > deadline) return error;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// An empty view may have no data pointer, which SQLite would bind as NULL.
void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Leaves a statement ready for its next use whichever way the caller returns.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

void Preferences::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void Preferences::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

Preferences::Preferences(const std::string& path) {
  OpenFault fault = open(path);
  if (fault.damaged) {
    std::string aside = set_aside(path);
    if (!aside.empty()) {
      recovery_ = "preferences file " + path + " is damaged (" + fault.text + "); kept it as " +
                  aside + " and started a fresh one";
      fault = open(path);
    }
  }
  open_ = fault.text.empty();
  if (open_) return;
  error_ =
      "preferences file " + path + " cannot be used (" + fault.text + "); keeping them in memory";
  close();
  open(":memory:");
}

Preferences::~Preferences() = default;

Preferences::OpenFault Preferences::open(const std::string& path) {
  std::error_code ec;
  if (auto status = fs::status(path, ec); fs::exists(status) && !fs::is_regular_file(status))
    return {"not a file", true};
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK)
    return {raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), SqliteDamage::is_damage(rc)};
  if (sqlite3_db_readonly(raw, "main") == 1) return {"read-only"};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  std::string error = exec_retrying(raw, kSetup);
  if (error.empty()) error = SqliteDamage::quick_check(raw);
  if (!error.empty()) return {error, SqliteDamage::is_damage(raw, error)};
  return {prepare()};
}

void Preferences::close() {
  select_.reset();
  upsert_.reset();
  db_.reset();
}

std::string Preferences::set_aside(const std::string& path) {
  if (db_) SqliteDamage::leave_journal_as_found(db_.get(), path);
  close();
  return SqliteDamage::set_aside(path);
}

std::string Preferences::prepare() {
  auto make = [this](const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    bool ok = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) == SQLITE_OK;
    out.reset(raw);
    return ok;
  };
  if (make("SELECT value FROM preferences WHERE key = ?1", select_) &&
      make("INSERT INTO preferences(key, value) VALUES(?1, ?2) "
           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
           upsert_)) {
    return {};
  }
  return sqlite3_errmsg(db_.get());
}

template <class Use>
bool Preferences::read(std::string_view key, Use use) const {
  sqlite3_stmt* s = select_.get();
  ResetOnExit reset{s};
  bind_text(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    use(s);
    return true;
  }
  if (rc != SQLITE_DONE) remember_error("read");
  return false;
}

template <class Bind>
bool Preferences::write(std::string_view key, Bind bind) {
  sqlite3_stmt* s = upsert_.get();
  ResetOnExit reset{s};
  bind_text(s, 1, key);
  bind(s);
  if (sqlite3_step(s) == SQLITE_DONE) return true;
  remember_error("write");
  return false;
}

void Preferences::remember_error(const char* action) const {
  error_ = std::string("preferences ") + action + " failed: " + sqlite3_errmsg(db_.get());
}

int Preferences::get_int(std::string_view key, int fallback) const {
  int result = fallback;
  read(key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
    sqlite3_int64 v = sqlite3_column_int64(s, 0);
    if (std::in_range<int>(v)) result = static_cast<int>(v);
  });
  return result;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) const {
  std::string result(fallback);
  read(key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
  });
  return result;
}

bool Preferences::has_key(std::string_view key) const {
  return read(key, [](sqlite3_stmt*) {});
}

bool Preferences::set_int(std::string_view key, int value) {
  return write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

bool Preferences::set_string(std::string_view key, std::string_view value) {
  return write(key, [value](sqlite3_stmt* s) { bind_text(s, 2, value); });
}

}  // namespace brenvale
