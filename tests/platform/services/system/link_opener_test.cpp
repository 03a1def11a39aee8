/*
 * Checks which links are opened and what is started for them, with a recording function in place
 * of the real launcher. A link that passes is handed over as an argument list and the launcher's
 * answer decides the result; a refused one never reaches the launcher and leaves one error line in
 * the log.
 */
#include "platform/services/system/LinkOpener.hpp"

#include <gtest/gtest.h>

#include "platform/core/DebugLog.hpp"

namespace brenvale {
namespace {

struct LinkOpenerFixture : ::testing::Test {
  DebugLog log;
  std::vector<std::vector<std::string>> launched;
  // Success until a test sets a failure. The launcher reads it at each call, so it can be changed
  // after the opener is made.
  Result<void> answer;
  LinkOpener opener{log, [this](const std::vector<std::string>& argv) {
                      launched.push_back(argv);
                      return answer;
                    }};
};

TEST_F(LinkOpenerFixture, RefusesAnythingButAbsoluteWebAndMailLinks) {
  // Among these are words that xdg-open would read as options, other schemes, a scheme starting
  // with a digit, missing hosts, and spaces or control characters inside the link.
  const char* refused[] = {
      "",
      "www.example.com",
      "example.com/page",
      "/home/user/file.png",
      "-h",
      "--help",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "market://details?id=x",
      "ftp://example.com/",
      "http:",
      "http:/example.com",
      "http://",
      "https:///path",
      "http://exa mple.com",
      "http://example.com/\n",
      "http://example.com/\t",
      "ht tp://example.com",
      "1http://example.com",
      ":http://example.com",
      "mailto:",
  };
  for (const char* url : refused) {
    std::size_t before = log.size();
    EXPECT_FALSE(opener.open(url)) << url;
    // Counted from the size before the call, so each refusal adds exactly one line.
    ASSERT_EQ(log.size(), before + 1) << url;
    EXPECT_TRUE(log.lines().back().error);
  }
  EXPECT_TRUE(launched.empty());
}

TEST_F(LinkOpenerFixture, OpensAbsoluteLinksAsOneArgumentOfXdgOpen) {
  const std::string accepted[] = {
      "https://play.google.com/store/apps/details?id=com.example&hl=en",
      "HTTP://Example.com",
      "http://127.0.0.1:8080/a;b$(c)`d`",
      "mailto:someone@example.com?subject=Hi",
  };
  for (const auto& url : accepted) EXPECT_TRUE(opener.open(url)) << url;
  ASSERT_EQ(launched.size(), std::size(accepted));
  for (std::size_t i = 0; i < launched.size(); ++i) {
    // The link stays one argument, unchanged: the capitals are kept, and characters such as ; and
    // $( are not split or interpreted.
    EXPECT_EQ(launched[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
  }
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(LinkOpenerFixture, AFailedStartIsLogged) {
  answer = Failure{"could not start xdg-open: No such file or directory"};
  EXPECT_FALSE(opener.open("https://example.com"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("No such file"), std::string::npos);
}

}  // namespace
}  // namespace brenvale
