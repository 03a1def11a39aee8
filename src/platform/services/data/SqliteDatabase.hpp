// One SQLite connection of a store: opening with a busy wait, the journal settings (WAL,
// synchronous=NORMAL: an app crash loses nothing committed), statements prepared once and
// used with bound parameters only, and the one way a damaged file is set aside. A damaged
// file (not a database, damaged inside) is renamed with its journal files, never deleted, so
// that a fresh store can start. One thread uses one database; nothing throws.
//
//   SqliteDatabase db;
//   auto opening = db.open_recovering(path, "notes", [&] { return my_open(db, path); });
//   SqliteDatabase::Statement find = db.prepare("SELECT n FROM t WHERE k = ?1");
//   SqliteDatabase::Query q(find);
//   q.bind(1, key);
//   if (q.step() == SqliteDatabase::Step::Row) use(q.integer(0));
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Result.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace brenvale {

class SqliteDatabase {
 public:
  // Why a step of opening failed; damaged when the file's content is bad, not the folder or
  // the access to it.
  struct Fault {
    std::string text;  // empty: no fault
    bool damaged = false;
    bool ok() const { return text.empty(); }
  };

  // What open_recovering ended with: the last attempt's fault, and the line for the log when
  // a damaged file was set aside (empty otherwise).
  struct Opening {
    Fault fault;
    std::string recovery;
  };

  enum class Step { Row, Done, Failed };

  // A statement prepared once, for many queries; empty when preparing failed. It must go
  // before the database closes.
  class Statement {
   public:
    Statement() = default;
    bool prepared() const { return stmt_ != nullptr; }

   private:
    friend class SqliteDatabase;
    friend class Query;
    struct Finalizer {
      void operator()(sqlite3_stmt* stmt) const;
    };
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
  };

  // One use of a statement: bind by position from 1, step, read columns from 0. Reset and
  // unbound when the use ends, ready for the next.
  class Query {
   public:
    explicit Query(const Statement& statement) : stmt_(statement.stmt_.get()) {}
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // An empty text binds as "", never as NULL.
    Query& bind(int index, std::string_view text);
    Query& bind(int index, std::int64_t value);
    Query& bind_null(int index);
    // Failed also for a statement that was never prepared.
    Step step();
    std::int64_t integer(int column) const;
    std::string text(int column) const;  // "" for NULL
    bool is_null(int column) const;
    bool is_integer(int column) const;
    bool is_text(int column) const;

   private:
    sqlite3_stmt* stmt_ = nullptr;
  };

  SqliteDatabase();
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens or creates the file at path (its folder must exist) for reading and writing; a lock
  // of another process is waited for up to busy_timeout_ms.
  Fault open(const std::string& path, int busy_timeout_ms);
  bool is_open() const { return db_ != nullptr; }
  // True when SQLite could open the file only for reading (its permissions).
  bool read_only() const;
  // Sets WAL and synchronous=NORMAL, checks the file (PRAGMA quick_check, which catches a file
  // cut short or damaged inside that opening alone need not notice), then runs schema: SQL
  // without parameters, such as CREATE TABLE IF NOT EXISTS.
  Fault set_up(const char* schema);
  // Empty when sql failed: error_message() says why.
  Statement prepare(const char* sql);
  // Prepares each statement from its SQL, in order; a failure says why the first that failed did.
  Result<void> prepare_all(std::initializer_list<std::pair<Statement*, const char*>> statements);
  // SQLite's text for the last call that failed.
  std::string error_message() const;
  // Rows changed by the last statement, and the id of the last row inserted.
  std::int64_t changes() const;
  std::int64_t last_insert_rowid() const;
  // Every statement prepared on it must be gone first.
  void close();

  // Runs attempt, which opens this database on path and sets it up; when it finds the file
  // damaged, closes, renames the file aside as "<path>.damaged-<local date>-<time>" with its
  // "-wal" and "-shm" files, and runs attempt once more on a fresh file. The recovery line is
  // "<what> <path> is damaged (<fault>); kept it as <new name> and started a fresh one". An
  // attempt prepares its statements only after every check that can find damage.
  Opening open_recovering(const std::string& path, std::string_view what,
                          const std::function<Fault()>& attempt);

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  Result<void> exec(const char* sql);
  Result<void> quick_check();
  bool is_damage(const std::string& error) const;
  // Before closing the damaged file at path: a write-ahead log that holds frames is left as
  // it is, not folded into the damaged file; an empty one (such as opening made) goes.
  void leave_journal_as_found(const std::string& path);

  std::unique_ptr<sqlite3, Closer> db_;
  int busy_timeout_ms_ = 0;
};

}  // namespace brenvale
