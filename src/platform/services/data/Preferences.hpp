// The preferences store: ints and strings under text keys, kept between runs in an SQLite
// file. Each write is committed at once (WAL, synchronous=NORMAL: an app crash loses nothing
// written); other processes may use the same file. One thread uses one store.
// A damaged file (not a database, failing its integrity check, a folder in its place) is
// renamed aside, never deleted, and a fresh one started; when no file can be used at all,
// the store says why and keeps its values in memory instead.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace brenvale {

class Preferences {
 public:
  // Opens or creates the file at path (its folder must exist).
  explicit Preferences(const std::string& path);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // False when the file could not be opened; values then live in memory for this run.
  bool is_open() const { return open_; }
  // Why the file could not be opened, or why the last read or write failed.
  const std::string& error() const { return error_; }
  // One line for the log when a damaged file was set aside at opening: the file, the fault
  // and where it now lies; empty otherwise.
  const std::string& recovery() const { return recovery_; }

  // The int under key; fallback when the key is missing or holds a string.
  int get_int(std::string_view key, int fallback = 0) const;
  // The string under key; fallback when the key is missing or holds an int.
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;
  bool has_key(std::string_view key) const;

  // Stores value under key, replacing what was there; false (and error()) when it failed.
  bool set_int(std::string_view key, int value);
  bool set_string(std::string_view key, std::string_view value);

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  struct OpenFault {
    std::string text;      // empty: opened
    bool damaged = false;  // the file itself is bad, not the folder or the access to it
  };
  OpenFault open(const std::string& path);
  void close();
  // Closes the store and renames the file aside, with its journal as it found it; the new
  // name, or empty when it cannot be renamed.
  std::string set_aside(const std::string& path);
  std::string prepare();
  // Runs the read for key; calls use with the row's value column when the key exists.
  template <class Use>
  bool read(std::string_view key, Use use) const;
  template <class Bind>
  bool write(std::string_view key, Bind bind);
  void remember_error(const char* action) const;

  Db db_;
  Statement select_;
  Statement upsert_;
  bool open_ = false;
  mutable std::string error_;
  std::string recovery_;
};

}  // namespace brenvale
