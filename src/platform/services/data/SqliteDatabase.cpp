// The connection, its statements, and telling and setting aside a damaged file.
#include "platform/services/data/SqliteDatabase.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

namespace brenvale {
namespace fs = std::filesystem;

namespace {

constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
// What quick_check answers when SQLite found the file's content unsound.
constexpr const char* kFailedCheck = "failed its integrity check";

// Result codes that say the file's content is bad (not a database, corrupt).
bool is_damage_code(int code) {
  return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

bool is_lock_code(int code) {
  return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// Runs sql, handing each row to row; "" or SQLite's error, the result code in rc.
std::string run_sql(sqlite3* db, const char* sql, int& rc, sqlite3_callback row = nullptr,
                    void* out = nullptr) {
  char* message = nullptr;
  rc = sqlite3_exec(db, sql, row, out, &message);
  std::string error = rc == SQLITE_OK ? "" : message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return error;
}

// Local time as 20240305-140709, for the name of a file set aside.
std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the file at path, which no connection holds any more, to
// "<path>.damaged-<timestamp>" (a number added when that exists), and its journal files to the
// same name plus their suffix, so a fresh file never picks up the old journal. The new name,
// or "" when the file could not be renamed.
std::string rename_aside(const std::string& path) {
  const std::string stem = path + ".damaged-" + timestamp();
  std::string aside = stem;
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec) && n < 100; ++n) aside = stem + "-" + std::to_string(n);
  if (fs::exists(aside, ec)) return {};  // a rename would replace it
  fs::rename(path, aside, ec);
  if (ec) return {};
  for (const char* journal : {"-wal", "-shm"}) {
    if (fs::exists(path + journal, ec)) fs::rename(path + journal, aside + journal, ec);
  }
  return aside;
}

}  // namespace

void SqliteDatabase::Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

SqliteDatabase::Query::~Query() {
  if (!stmt_) return;  // sqlite3_clear_bindings would read through it
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

SqliteDatabase::Query& SqliteDatabase::Query::bind(int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would bind as NULL.
  sqlite3_bind_text(stmt_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqliteDatabase::Query& SqliteDatabase::Query::bind_null(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

SqliteDatabase::Step SqliteDatabase::Query::step() {
  if (!stmt_) return Step::Failed;
  switch (sqlite3_step(stmt_)) {
    case SQLITE_ROW:
      return Step::Row;
    case SQLITE_DONE:
      return Step::Done;
    default:
      return Step::Failed;
  }
}

std::int64_t SqliteDatabase::Query::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqliteDatabase::Query::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : "";
}

bool SqliteDatabase::Query::is_null(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool SqliteDatabase::Query::is_integer(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

bool SqliteDatabase::Query::is_text(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_TEXT;
}

void SqliteDatabase::Closer::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

SqliteDatabase::SqliteDatabase() = default;

SqliteDatabase::~SqliteDatabase() = default;

SqliteDatabase::Fault SqliteDatabase::open(const std::string& path, int busy_timeout_ms) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // closed also when opening failed
  if (rc != SQLITE_OK) {
    Fault fault{raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), is_damage_code(rc)};
    db_.reset();
    return fault;
  }
  busy_timeout_ms_ = busy_timeout_ms;
  sqlite3_busy_timeout(raw, busy_timeout_ms);
  return {};
}

bool SqliteDatabase::read_only() const {
  return sqlite3_db_readonly(db_.get(), "main") == 1;
}

SqliteDatabase::Fault SqliteDatabase::set_up(const char* schema) {
  Result<void> done = exec(kJournal);
  if (done) done = quick_check();  // a small store: the check costs next to nothing
  if (done) done = exec(schema);
  if (done) return {};
  return {done.error(), is_damage(done.error())};
}

SqliteDatabase::Statement SqliteDatabase::prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(raw);
    return {};
  }
  return Statement(raw);
}

Result<void> SqliteDatabase::prepare_all(
    std::initializer_list<std::pair<Statement*, const char*>> statements) {
  for (auto [statement, sql] : statements) {
    *statement = prepare(sql);
    if (!statement->prepared()) return Failure{error_message()};
  }
  return {};
}

std::string SqliteDatabase::error_message() const {
  return sqlite3_errmsg(db_.get());
}

std::int64_t SqliteDatabase::changes() const {
  return sqlite3_changes64(db_.get());
}

std::int64_t SqliteDatabase::last_insert_rowid() const {
  return sqlite3_last_insert_rowid(db_.get());
}

void SqliteDatabase::close() {
  db_.reset();
}

SqliteDatabase::Opening SqliteDatabase::open_recovering(const std::string& path,
                                                        std::string_view what,
                                                        const std::function<Fault()>& attempt) {
  Opening opening{attempt(), {}};
  if (!opening.fault.damaged) return opening;
  if (db_) leave_journal_as_found(path);
  close();
  std::string aside = rename_aside(path);
  if (aside.empty()) return opening;
  opening.recovery = std::string(what) + " " + path + " is damaged (" + opening.fault.text +
                     "); kept it as " + aside + " and started a fresh one";
  opening.fault = attempt();
  return opening;
}

// SQLite answers "locked" without waiting where waiting could deadlock, as when two processes
// set up a new file at once; that is retried for as long as a busy wait lasts.
Result<void> SqliteDatabase::exec(const char* sql) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(busy_timeout_ms_);
  while (true) {
    int rc = SQLITE_OK;
    std::string error = run_sql(db_.get(), sql, rc);
    if (!is_lock_code(rc) || std::chrono::steady_clock::now() > deadline)
      return error.empty() ? Result<void>{} : Failure{std::move(error)};
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A failure with SQLite's error or kFailedCheck when the file is not sound.
Result<void> SqliteDatabase::quick_check() {
  std::string answer;
  int rc = SQLITE_OK;
  std::string error = run_sql(
      db_.get(), "PRAGMA quick_check(1)", rc,
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &answer);
  if (!error.empty()) return Failure{std::move(error)};
  if (answer != "ok") return Failure{kFailedCheck};
  return {};
}

bool SqliteDatabase::is_damage(const std::string& error) const {
  return error == kFailedCheck || (db_ && is_damage_code(sqlite3_errcode(db_.get())));
}

void SqliteDatabase::leave_journal_as_found(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path + "-wal", ec);
  if (!ec && size > 0) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

}  // namespace brenvale
