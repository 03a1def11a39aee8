// One table; the value column has no declared type, so SQLite keeps each value's own type
// (integer or text) and a read can tell an int from a string.
#include "platform/services/data/Preferences.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

namespace brenvale {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 5000;  // another process's write rarely takes a millisecond

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, value);";

constexpr const char* kSelect = "SELECT value FROM preferences WHERE key = ?1";
// excluded.value is the value bound to ?2, so storing 7 over an existing 3 updates that key's row
// instead of failing on the primary key.
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

using Query = SqliteDatabase::Query;
using Step = SqliteDatabase::Step;

}  // namespace

// open_recovering may run the lambda twice, the second time on a fresh file; open_ follows the
// last attempt, so it is also true after a successful recovery.
Preferences::Preferences(const std::string& path) {
  auto opening = db_.open_recovering(path, "preferences file", [&] { return open(path); });
  recovery_ = std::move(opening.recovery);
  open_ = opening.fault.ok();
  if (open_) return;
  error_ = "preferences file " + path + " cannot be used (" + opening.fault.text +
           "); keeping them in memory";
  // A failed attempt can leave db_ connected to the file, so that goes first. open_ stays false
  // although reads and writes now work in memory.
  close();
  open(":memory:");
}

Preferences::~Preferences() = default;

// A folder at path counts as damage, so open_recovering renames it aside; a missing path passes
// and is created. The queries come last because no statement may be left when damage closes the
// connection.
SqliteDatabase::Fault Preferences::open(const std::string& path) {
  std::error_code ec;
  if (auto status = fs::status(path, ec); fs::exists(status) && !fs::is_regular_file(status))
    return {"not a file", true};
  if (auto fault = db_.open(path, kBusyTimeoutMs); !fault.ok()) return fault;
  // Not marked damaged, so the file stays in place and the constructor turns to memory.
  if (db_.read_only()) return {"read-only"};
  if (auto fault = db_.set_up(kSchema); !fault.ok()) return fault;
  return {db_.prepare_all({{&select_, kSelect}, {&upsert_, kUpsert}}).error()};
}

void Preferences::close() {
  select_ = {};
  upsert_ = {};
  db_.close();
}

// A missing key steps straight to Done and gives false without touching error_; a failed step
// records its message.
template <class Use>
bool Preferences::read(std::string_view key, Use use) const {
  Query q(select_);
  q.bind(1, key);
  Step step = q.step();
  if (step == Step::Row) {
    use(q);
    return true;
  }
  if (step == Step::Failed) remember_error("read");
  return false;
}

template <class Bind>
bool Preferences::write(std::string_view key, Bind bind) {
  Query q(upsert_);
  q.bind(1, key);
  bind(q);
  if (q.step() == Step::Done) return true;
  remember_error("write");
  return false;
}

void Preferences::remember_error(const char* action) const {
  error_ = std::string("preferences ") + action + " failed: " + db_.error_message();
}

// A stored 3000000000 is an integer but does not fit a 32-bit int, so it gives the fallback, not a
// truncated number.
int Preferences::get_int(std::string_view key, int fallback) const {
  int result = fallback;
  read(key, [&](const Query& q) {
    if (!q.is_integer(0)) return;
    std::int64_t v = q.integer(0);
    if (std::in_range<int>(v)) result = static_cast<int>(v);
  });
  return result;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) const {
  std::string result(fallback);
  read(key, [&](const Query& q) {
    if (q.is_text(0)) result = q.text(0);
  });
  return result;
}

bool Preferences::has_key(std::string_view key) const {
  return read(key, [](const Query&) {});
}

bool Preferences::set_int(std::string_view key, int value) {
  return write(key, [value](Query& q) { q.bind(2, std::int64_t{value}); });
}

bool Preferences::set_string(std::string_view key, std::string_view value) {
  return write(key, [value](Query& q) { q.bind(2, value); });
}

}  // namespace brenvale
