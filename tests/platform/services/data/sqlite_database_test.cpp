// The SQLite wrapper under the stores, on real files in a fresh folder per test.
#include "platform/services/data/SqliteDatabase.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using Query = SqliteDatabase::Query;
using Step = SqliteDatabase::Step;

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS t(k TEXT PRIMARY KEY, v);";

// Opens and sets up db on path, as a store's own attempt does.
SqliteDatabase::Fault open_store(SqliteDatabase& db, const std::string& path) {
  if (auto fault = db.open(path, 250); !fault.ok()) return fault;
  return db.set_up(kSchema);
}

// What a value bound to a parameter reads as: its type, then its text.
std::string round_trip(SqliteDatabase& db, const std::function<void(Query&)>& bind) {
  SqliteDatabase::Statement select = db.prepare("SELECT typeof(?1), ?1");
  Query q(select);
  bind(q);
  if (q.step() != Step::Row) return "no row";
  return q.text(0) + ":" + q.text(1);
}

TEST(SqliteDatabase, ValuesReadAsTheyWereBound) {
  TempDir folder;
  SqliteDatabase db;
  ASSERT_TRUE(open_store(db, folder.file("t.sqlite")).ok());
  struct Case {
    const char* name;
    std::function<void(Query&)> bind;
    std::string read;
  } cases[] = {
      {"empty text is text, not NULL", [](Query& q) { q.bind(1, std::string_view{}); }, "text:"},
      {"text with a NUL inside", [](Query& q) { q.bind(1, std::string_view("a\0b", 3)); },
       std::string("text:a\0b", 8)},
      {"SQL in text stays text", [](Query& q) { q.bind(1, "'); DROP TABLE t; --"); },
       "text:'); DROP TABLE t; --"},
      {"largest integer", [](Query& q) { q.bind(1, std::numeric_limits<std::int64_t>::max()); },
       "integer:9223372036854775807"},
      {"NULL", [](Query& q) { q.bind_null(1); }, "null:"},
      {"nothing bound", [](Query&) {}, "null:"},
  };
  for (const auto& c : cases) EXPECT_EQ(round_trip(db, c.bind), c.read) << c.name;
}

TEST(SqliteDatabase, AQueryLeftEarlyLeavesItsStatementReadyAndUnbound) {
  TempDir folder;
  SqliteDatabase db;
  ASSERT_TRUE(open_store(db, folder.file("t.sqlite")).ok());
  SqliteDatabase::Statement insert = db.prepare("INSERT INTO t(k, v) VALUES(?1, ?2)");
  SqliteDatabase::Statement all = db.prepare("SELECT k FROM t WHERE v IS ?1 ORDER BY k");
  for (const char* key : {"a", "b", "c"}) {
    Query q(insert);
    q.bind(1, key).bind(2, std::int64_t{1});
    ASSERT_EQ(q.step(), Step::Done);
  }
  {
    Query q(all);
    q.bind(1, std::int64_t{1});
    ASSERT_EQ(q.step(), Step::Row);  // two rows left unread
  }
  std::vector<std::string> keys;
  {
    Query q(all);
    q.bind(1, std::int64_t{1});
    while (q.step() == Step::Row) keys.push_back(q.text(0));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
  Query unbound(all);  // the last binding is gone: ?1 is NULL, and no row has a NULL value
  EXPECT_EQ(unbound.step(), Step::Done);
}

TEST(SqliteDatabase, AStatementThatDidNotPrepareFailsEveryQuery) {
  TempDir folder;
  SqliteDatabase db;
  ASSERT_TRUE(open_store(db, folder.file("t.sqlite")).ok());
  SqliteDatabase::Statement bad = db.prepare("SELECT v FROM nowhere");
  EXPECT_FALSE(bad.prepared());
  EXPECT_THAT(db.error_message(), ::testing::HasSubstr("nowhere"));
  Query q(bad);
  q.bind(1, "x");
  EXPECT_EQ(q.step(), Step::Failed);
  SqliteDatabase::Statement first, second;
  EXPECT_THAT(db.prepare_all({{&first, "SELECT 1"}, {&second, "SELEC 2"}}).error(),
              ::testing::HasSubstr("syntax error"));
  EXPECT_TRUE(first.prepared());
  EXPECT_FALSE(second.prepared());
}

// Only a fault that says the file is damaged sets it aside and tries again; any other leaves
// everything where it was.
TEST(SqliteDatabase, OnlyADamagedFileIsSetAsideAndOpenedAfresh) {
  struct Case {
    const char* name;
    const char* file;   // where the store is opened, below the folder
    const char* bytes;  // written there first; null: nothing
    int attempts;
    bool opens;
    bool recovered;
  } cases[] = {
      {"a sound file", "t.sqlite", nullptr, 1, true, false},
      {"not a database", "t.sqlite", "plain text, long enough to be read as a header....", 2, true,
       true},
      {"its folder missing", "missing/t.sqlite", nullptr, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string path = folder.file(c.file);
    if (c.bytes) folder.write(c.file, c.bytes);
    SqliteDatabase db;
    int attempts = 0;
    auto opening = db.open_recovering(path, "test store", [&] {
      ++attempts;
      return open_store(db, path);
    });
    EXPECT_EQ(attempts, c.attempts);
    EXPECT_EQ(opening.fault.ok(), c.opens) << opening.fault.text;
    if (!c.recovered) {
      EXPECT_EQ(opening.recovery, "");
      continue;
    }
    EXPECT_THAT(
        opening.recovery,
        ::testing::MatchesRegex("test store " + path +
                                " is damaged \\(file is not a database\\); kept it as " + path +
                                "\\.damaged-[0-9]{8}-[0-9]{6} and started a "
                                "fresh one"));
    db.close();
    std::vector<std::string> names = TempDir::entries(folder.path());
    ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
    EXPECT_EQ(TempDir::read_text(folder.path() / names[1]), c.bytes);
  }
}

}  // namespace
}  // namespace brenvale
