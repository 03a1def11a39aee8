// Telling a damaged SQLite file (not a database, damaged inside) from one that merely cannot be
// reached, and setting a damaged one aside so that a fresh store can start. Nothing is ever
// deleted: the file keeps its bytes under a new name, its journal files beside it.
#pragma once

#include <string>

struct sqlite3;

namespace brenvale {

class SqliteDamage {
 public:
  // What quick_check answers when SQLite found the file's content unsound.
  static constexpr const char* kFailedCheck = "failed its integrity check";

  // True for result codes that say the file's content is bad (not a database, corrupt).
  static bool is_damage(int code);
  // PRAGMA quick_check, which catches a file cut short or damaged inside that opening alone
  // need not notice: "" when sound, else SQLite's error or kFailedCheck.
  static std::string quick_check(sqlite3* db);
  // True when an open's error (quick_check's or the last call's code) means damage.
  static bool is_damage(sqlite3* db, const std::string& error);
  // Before db, open on the damaged file at path, is closed: a write-ahead log that holds
  // frames is then left as it is, not folded into the damaged file; an empty one (such as
  // the open itself made) goes as usual.
  static void leave_journal_as_found(sqlite3* db, const std::string& path);
  // Renames the file at path, which no connection holds any more, to
  // "<path>.damaged-<local date>-<time>" (a number added when that exists), and its "-wal"
  // and "-shm" files to the same name plus their suffix, so a fresh file never picks up the
  // old journal. The new name, or "" when the file could not be renamed.
  static std::string set_aside(const std::string& path);
};

}  // namespace brenvale
