// `brenvale serve`'s command line, read in the app's shell: each fault is one line in its own
// words, then the help; nothing is served.
#include "app/shell/ServeCommand.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvale {
namespace {

TEST(ServeCommand, RefusesBadArgumentsInOneLineThenTheHelp) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{}, "serve: which folder? give DIR"},
      {{"a", "b"}, "serve: one folder only (got \"a\" and \"b\")"},
      {{"a", "--port"}, "serve: --port needs a value"},
      {{"a", "--host"}, "serve: --host needs a value"},
      {{"a", "--port", "x"}, "serve: --port must be a number from 0 to 65535 (got \"x\")"},
      {{"a", "--port", "70000"}, "serve: --port must be a number from 0 to 65535 (got \"70000\")"},
      {{"a", "--port", "-1"}, "serve: --port must be a number from 0 to 65535 (got \"-1\")"},
      {{"a", "--bogus"}, "serve: unknown option --bogus"},
  };
  // Stderr is captured anew for each case, so text printed for one case can't satisfy the checks
  // of the next.
  for (const Case& one : cases) {
    ::testing::internal::CaptureStderr();
    // A refused command line returns 2, against the 0 that --help returns in the test below.
    EXPECT_EQ(ServeCommand::run(one.args), 2) << one.line;
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The newline in the prefix pins the fault as the whole first line: a longer message, or
    // anything printed before it, fails. None of the expected lines holds "--port P", so the next
    // check can be met only by the help that follows.
    EXPECT_THAT(err, ::testing::StartsWith(one.line + "\n")) << err;
    EXPECT_THAT(err, ::testing::HasSubstr("--port P")) << err;
  }
}

TEST(ServeCommand, HelpListsEveryOption) {
  ::testing::internal::CaptureStdout();
  // Help that was asked for goes to stdout, while the help after a fault goes to stderr.
  EXPECT_EQ(ServeCommand::run({"--help"}), 0);
  const std::string help = ::testing::internal::GetCapturedStdout();
  for (const char* part : {"DIR", "--host H", "--port P", "--help"})
    EXPECT_THAT(help, ::testing::HasSubstr(part));
}

}  // namespace
}  // namespace brenvale
