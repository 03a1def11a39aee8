// The debug log stays bounded when a line repeats without end or lines keep coming: memory
// keeps a run of one line as one entry and only the recent entries, the file counts repeats.
#include "platform/core/DebugLog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

std::vector<std::string> texts(const std::vector<LogLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(DebugLog, ARunOfOneLineKeepsEveryLineAndCostsOneEntry) {
  DebugLog log;
  log.log("start");
  const std::size_t storm = 3 * DebugLog::kKeptRuns;
  for (std::size_t i = 0; i < storm; ++i) log.error("Couldn't connect to server");
  log.log("downloadded");
  log.log("downloadded");
  EXPECT_EQ(log.size(), storm + 3);
  std::vector<LogLine> lines = log.lines();
  ASSERT_EQ(lines.size(), storm + 3);  // nothing dropped: the run is one entry
  EXPECT_EQ(lines.front().text, "start");
  EXPECT_EQ(lines[1], (LogLine{"Couldn't connect to server", true}));
  EXPECT_EQ(lines[storm], lines[1]);
  EXPECT_EQ(texts(log.lines_since(storm)),
            (std::vector<std::string>{"Couldn't connect to server", "downloadded", "downloadded"}));
  EXPECT_EQ(log.dropped_since(0), 0u);
  EXPECT_TRUE(log.contains("start"));
}

TEST(DebugLog, KeepsOnlyTheRecentLinesAndCountsThoseGone) {
  DebugLog log;
  const std::size_t total = DebugLog::kKeptRuns + 10;
  for (std::size_t i = 0; i < total; ++i) log.log("line " + std::to_string(i));
  EXPECT_EQ(log.size(), total);
  std::vector<LogLine> lines = log.lines();
  ASSERT_EQ(lines.size(), DebugLog::kKeptRuns);
  EXPECT_EQ(lines.front().text, "line 10");
  EXPECT_EQ(lines.back().text, "line " + std::to_string(total - 1));
  EXPECT_FALSE(log.contains("line 9"));
  // Numbers stay those of the lines as written, so a reader's mark still holds.
  EXPECT_EQ(texts(log.lines_since(total - 2)),
            (std::vector<std::string>{"line " + std::to_string(total - 2),
                                      "line " + std::to_string(total - 1)}));
  EXPECT_EQ(log.lines_since(4).size(), DebugLog::kKeptRuns);
  EXPECT_EQ(log.dropped_since(4), 6u);
  EXPECT_EQ(log.dropped_since(10), 0u);
  EXPECT_TRUE(log.lines_since(total).empty());
}

// A log file of its own, in a folder the test removes.
struct DebugLogFile : ::testing::Test {
  TempDir dir;
  const std::string path = dir.file("brenvale.log");
};

TEST_F(DebugLogFile, TheFileGetsARepeatedLineOnceAndThenItsCount) {
  {
    DebugLog log;
    ASSERT_TRUE(log.open_file(path));
    log.log("Fire");
    for (int i = 0; i < 500; ++i) log.error("HTTP/1.1 404 Not Found");
    log.log("downloadded");
    log.log("downloadded");
    log.log("Fire");
    for (int i = 0; i < 3; ++i) log.error("HTTP/1.1 404 Not Found");
    EXPECT_EQ(log.lines().size(), 507u);  // memory keeps every line
  }
  EXPECT_EQ(TempDir::read_text(path),
            "Fire\n"
            "error: HTTP/1.1 404 Not Found\n"
            "… again 499 times\n"
            "downloadded\n"
            "… again 1 time\n"
            "Fire\n"
            "error: HTTP/1.1 404 Not Found\n"
            "… again 2 times\n");
}

TEST_F(DebugLogFile, AnErrorAndAPlainLineOfTheSameTextAreNotOneRun) {
  {
    DebugLog log;
    ASSERT_TRUE(log.open_file(path));
    log.log("x");
    log.error("x");
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{"x", false}, {"x", true}}));
  }
  EXPECT_EQ(TempDir::read_text(path), "x\nerror: x\n");
}

// A downloaded document's bytes reach log lines (a parse error quotes what it read): every
// reader gets them as valid UTF-8.
TEST_F(DebugLogFile, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  {
    DebugLog log;
    ASSERT_TRUE(log.open_file(path));
    log.error("catalog: last read: '\"Fire\xFF\xC0'");
    log.log("Ночь\xE9");
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{"catalog: last read: '\"Fire\uFFFD\uFFFD'", true},
                                                 {"Ночь\uFFFD", false}}));
    EXPECT_TRUE(log.contains("Ночь\uFFFD"));
  }
  EXPECT_EQ(TempDir::read_text(path),
            "error: catalog: last read: '\"Fire\uFFFD\uFFFD'\nНочь\uFFFD\n");
}

TEST(DebugLog, AFileThatCannotBeOpenedIsSaidSoAndMemoryGoesOn) {
  TempDir dir;
  DebugLog log;
  EXPECT_FALSE(log.open_file(dir.file("no/such/folder/brenvale.log")));
  log.log("still kept");
  EXPECT_TRUE(log.contains("still kept"));
}

}  // namespace
}  // namespace brenvale
