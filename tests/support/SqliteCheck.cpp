/*
 * Runs SQLite's integrity check over a read-only connection; the text stays "no answer" when no
 * row comes back.
 */
#include "support/SqliteCheck.hpp"

#include <sqlite3.h>

namespace brenvale::test_support {

std::string integrity(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string result = "no answer";
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "null";
        return 0;
      },
      &result, nullptr);
  // SQLite usually hands back a handle even when opening fails.
  sqlite3_close(db);
  return result;
}

}  // namespace brenvale::test_support
