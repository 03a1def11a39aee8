// Damage checks and the renaming aside of damaged SQLite files.
#include "platform/services/data/SqliteDamage.hpp"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace brenvale {
namespace fs = std::filesystem;

namespace {

// Local time as 20240305-140709, for the name of a file set aside.
std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

// Extended result codes keep the primary code in their low byte: 267 (0x10B) masks to 11,
// SQLITE_CORRUPT.
bool SqliteDamage::is_damage(int code) {
  return (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT;
}

// The text is compared first because a check that ran to its end and found damage leaves no error
// code on the connection.
bool SqliteDamage::is_damage(sqlite3* db, const std::string& error) {
  return error == kFailedCheck || (db && is_damage(sqlite3_errcode(db)));
}

std::string SqliteDamage::quick_check(sqlite3* db) {
  std::string answer;
  char* message = nullptr;
  // Damage can come back as a row of text while the call itself succeeds, so both rc and the
  // answer are examined; a sound file gives the single row "ok".
  int rc = sqlite3_exec(
      db, "PRAGMA quick_check(1)",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &answer, &message);
  std::string error = rc == SQLITE_OK ? "" : message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  if (!error.empty()) return error;
  return answer == "ok" ? "" : kFailedCheck;
}

// Closing the last connection normally copies the log into the database and deletes it, so this
// must run before the close.
void SqliteDamage::leave_journal_as_found(sqlite3* db, const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path + "-wal", ec);
  if (!ec && size > 0) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

std::string SqliteDamage::set_aside(const std::string& path) {
  const std::string stem = path + ".damaged-" + timestamp();
  std::string aside = stem;
  std::error_code ec;
  // Tries the plain name, then "-1" up to "-99"; if all are taken, nothing is renamed and the
  // answer is empty.
  for (int n = 1; fs::exists(aside, ec) && n < 100; ++n) aside = stem + "-" + std::to_string(n);
  if (fs::exists(aside, ec)) return {};  // a rename would replace it
  fs::rename(path, aside, ec);
  if (ec) return {};
  for (const char* journal : {"-wal", "-shm"}) {
    if (fs::exists(path + journal, ec)) fs::rename(path + journal, aside + journal, ec);
  }
  return aside;
}

}  // namespace brenvale
