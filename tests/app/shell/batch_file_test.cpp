// Reading batches: rows, their lines, and rows that are not CSV.
#include "app/shell/BatchFile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/HostileFiles.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using ::testing::ElementsAre;

TEST(BatchFile, RowsKeepTheLineTheyStartOnAcrossQuotedLineBreaksAndBlankLines) {
  auto rows = BatchFile::parse(
      "\xEF\xBB\xBF"
      "Wolves\r\n"
      "\"Two\nLines\",two.png\n"
      "\n"
      "  \n"
      "\"He said \"\"go\"\"\", x.png\n"
      "last");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_THAT(rows[0].fields, ElementsAre("Wolves"));
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_THAT(rows[1].fields, ElementsAre("Two\nLines", "two.png"));
  EXPECT_EQ(rows[2].line, 6);
  // The doubled quotes come out as one, and the space before x.png is dropped.
  EXPECT_THAT(rows[2].fields, ElementsAre("He said \"go\"", "x.png"));
  EXPECT_EQ(rows[3].line, 7);
  EXPECT_THAT(rows[3].fields, ElementsAre("last"));
}

// Three ways to break a row: a quote inside an unquoted field, text after a closing quote, and a
// quote still open at the end. Each bad row keeps its place in the result with a line number and
// an error.
TEST(BatchFile, ARowThatIsNotCsvIsOneBadRowAndTheNextLinesGoOn) {
  auto rows = BatchFile::parse("one\nbad\"quote,x\n\"closed\"junk\nthree\n\"open\n");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_THAT(rows[0].fields, ElementsAre("one"));
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_THAT(rows[1].error, ::testing::HasSubstr("not valid CSV"));
  EXPECT_EQ(rows[2].line, 3);
  EXPECT_THAT(rows[2].error, ::testing::HasSubstr("not valid CSV"));
  EXPECT_EQ(rows[3].line, 4);
  EXPECT_THAT(rows[3].fields, ElementsAre("three"));
  EXPECT_EQ(rows[4].line, 5);
  EXPECT_THAT(rows[4].error, ::testing::HasSubstr("a quoted field is not closed"));
}

TEST(BatchFile, ARowLongerThanTheLimitIsRefusedByItsLineAndTheNextLinesGoOn) {
  const std::string longest(BatchFile::kLongestRow, 'x');
  // Two megabytes of one row, and a quoted field that runs over its line breaks past it.
  const std::string huge(2u << 20, 'y');
  std::string quoted_lines = "\"";
  while (quoted_lines.size() <= BatchFile::kLongestRow) quoted_lines += "many\n";
  auto rows =
      BatchFile::parse("first\n" + longest + "\n" + huge + ",a.png\nafter\n" + quoted_lines);
  // At least five, since what the reader makes of the rest of the unclosed field is left open. The
  // row of exactly kLongestRow bytes must pass, so the limit is inclusive.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_THAT(rows[0].fields, ElementsAre("first"));
  EXPECT_EQ(rows[1].error, "");
  EXPECT_THAT(rows[1].fields, ElementsAre(longest));
  EXPECT_EQ(rows[2].line, 3);
  EXPECT_EQ(rows[2].error, "the row is longer than 4096 bytes (a logo's text is 30 characters)");
  EXPECT_TRUE(rows[2].fields.empty());
  EXPECT_THAT(rows[3].fields, ElementsAre("after"));
  EXPECT_EQ(rows[4].line, 5);
  EXPECT_EQ(rows[4].error, rows[2].error);
}

TEST(BatchFile, OnlyARegularFileIsRead) {
  TempDir dir;
  // Reading a pipe that has no writer would block, and the sparse file is set up with 1 GiB
  // against a limit of 16 MiB, so both must be refused without being read through.
  const HostileFiles hostile(dir.path(), ".csv", 1ull << 30);
  EXPECT_EQ(
      BatchFile::read(hostile.fifo).error(),
      "the batch file " + hostile.fifo.string() + " is not a regular file (a pipe or a device)");
  EXPECT_EQ(BatchFile::read(hostile.sparse).error(),
            "the batch file " + hostile.sparse.string() + " is larger than 16777216 bytes");
  const auto file = dir.write("teams.csv", "Wolves\n");
  ASSERT_EQ(BatchFile::read(file).error(), "");
  EXPECT_THAT(BatchFile::read(file).value().at(0).fields, ElementsAre("Wolves"));
}

TEST(BatchFile, AMissingFileIsOneError) {
  EXPECT_EQ(BatchFile::read("/nonexistent/teams.csv").error(),
            "no batch file /nonexistent/teams.csv");
}

}  // namespace
}  // namespace brenvale
