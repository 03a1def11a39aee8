// A batch's progress on a terminal and elsewhere.
#include "app/shell/BatchProgress.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace brenvale {
namespace {

// A batch of two: the first row (text) made into file, the second failed with fault.
void two_rows(BatchProgress& progress, const char* text, const char* file, const char* fault) {
  progress.start(1, text);
  progress.made(file);
  progress.failed(2, fault);
  progress.finish();
}

TEST(BatchProgress, ATerminalGetsOneBarRedrawnAndOtherwisePlainLines) {
  std::ostringstream out, err;
  BatchProgress bar(out, err, true, 2);
  two_rows(bar, "WOLVES", "logos/WOLVES.png", "the text is empty");
  // A carriage return and the erase-line sequence come before the bar, so it is drawn over in
  // place. The bar is 30 cells wide: 0 of 2 fills none, 1 of 2 fills 30 * 1 / 2 = 15.
  EXPECT_THAT(out.str(),
              ::testing::HasSubstr("\r\x1b[2K[" + std::string(30, ' ') + "] 0/2 WOLVES"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr("[" + std::string(15, '#') + std::string(15, ' ') +
                                              "] 1/2 logos/WOLVES.png"));
  EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << "one line, drawn over in place";
  EXPECT_EQ(err.str(), "line 2: the text is empty\n");

  std::ostringstream plain, plain_err;
  BatchProgress lines(plain, plain_err, false, 2);
  two_rows(lines, "WOLVES", "logos/WOLVES.png", "the text is empty");
  // On this stream the failed row shows up only in the closing count.
  EXPECT_EQ(plain.str(), "1/2 made logos/WOLVES.png\n1 of 2 logos made, 1 row(s) failed\n");
  EXPECT_EQ(plain.str().find('\r'), std::string::npos);
}

TEST(BatchProgress, WhatARowHoldsIsPrintedEscaped) {
  std::ostringstream out, err;
  BatchProgress bar(out, err, true, 2);
  two_rows(bar, "OWLS\x1b]0;owned\x07", "logos/a\nb.png",
           "the file name \"x\x1b[2J.png\" holds a control character");
  EXPECT_THAT(out.str(), ::testing::HasSubstr("OWLS\\x1b]0;owned\\x07"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr("logos/a\\nb.png"));
  EXPECT_EQ(err.str(), "line 2: the file name \"x\\x1b[2J.png\" holds a control character\n");
  // The bar's own escapes are the only ones written raw.
  std::string rest = out.str();
  // The redraw prefix is 5 bytes: carriage return, escape, [, 2 and K. Once all copies are cut
  // out, an escape left over must have come from a row.
  for (auto at = rest.find("\r\x1b[2K"); at != std::string::npos; at = rest.find("\r\x1b[2K"))
    rest.erase(at, 5);
  EXPECT_EQ(rest.find('\x1b'), std::string::npos) << rest;
}

}  // namespace
}  // namespace brenvale
