// Reading batches: rows, their lines, and rows that are not CSV.
#include "app/shell/BatchFile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  EXPECT_THAT(rows[2].fields, ElementsAre("He said \"go\"", "x.png"));
  EXPECT_EQ(rows[3].line, 7);
  EXPECT_THAT(rows[3].fields, ElementsAre("last"));
}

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

TEST(BatchFile, AMissingFileIsOneError) {
  EXPECT_EQ(BatchFile::read("/nonexistent/teams.csv").error,
            "no batch file /nonexistent/teams.csv");
}

}  // namespace
}  // namespace brenvale
