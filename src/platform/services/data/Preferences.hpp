// The preferences store: ints and strings under text keys, kept between runs in an SQLite
// file. Each write is committed at once (WAL, synchronous=NORMAL: an app crash loses nothing
// written); other processes may use the same file. One thread uses one store.
// A damaged file (not a database, failing its integrity check, a folder in its place) is
// renamed aside, never deleted, and a fresh one started; when no file can be used at all,
// the store says why and keeps its values in memory instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/data/SqliteDatabase.hpp"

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
  // Opens and sets up the file at path; prepares the queries once nothing is found damaged.
  SqliteDatabase::Fault open(const std::string& path);
  void close();
  // Runs the read for key; calls use with the row's value column when the key exists.
  template <class Use>
  bool read(std::string_view key, Use use) const;
  template <class Bind>
  bool write(std::string_view key, Bind bind);
  void remember_error(const char* action) const;

  SqliteDatabase db_;
  SqliteDatabase::Statement select_;
  SqliteDatabase::Statement upsert_;
  bool open_ = false;
  mutable std::string error_;
  std::string recovery_;
};

}  // namespace brenvale
