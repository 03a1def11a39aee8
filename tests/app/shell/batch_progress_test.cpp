// A batch's progress on a terminal and elsewhere.
#include "app/shell/BatchProgress.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace brenvale {
namespace {

TEST(BatchProgress, ATerminalGetsOneBarRedrawnAndOtherwisePlainLines) {
  std::ostringstream out, err;
  BatchProgress bar(out, err, true, 2);
  bar.start(1, "WOLVES");
  bar.made("logos/WOLVES.png");
  bar.failed(2, "the text is empty");
  bar.finish();
  EXPECT_THAT(out.str(),
              ::testing::HasSubstr("\r\x1b[2K[" + std::string(30, ' ') + "] 0/2 WOLVES"));
  EXPECT_THAT(out.str(), ::testing::HasSubstr("[" + std::string(15, '#') + std::string(15, ' ') +
                                              "] 1/2 logos/WOLVES.png"));
  EXPECT_EQ(out.str().find('\n'), out.str().size() - 1) << "one line, drawn over in place";
  EXPECT_EQ(err.str(), "line 2: the text is empty\n");

  std::ostringstream plain, plain_err;
  BatchProgress lines(plain, plain_err, false, 2);
  lines.start(1, "WOLVES");
  lines.made("logos/WOLVES.png");
  lines.failed(2, "the text is empty");
  lines.finish();
  EXPECT_EQ(plain.str(), "1/2 made logos/WOLVES.png\n1 of 2 logos made, 1 row(s) failed\n");
  EXPECT_EQ(plain.str().find('\r'), std::string::npos);
}

}  // namespace
}  // namespace brenvale
