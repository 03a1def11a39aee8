/*
 * Launches real programs and checks what ProcessLauncher reports about them. A test passes an
 * argument list, then collects the ended children with wait_all() or with repeated poll() calls,
 * which is also when on_exit handlers have run. Files made in a temporary folder show what the
 * program was really given.
 */
#include "platform/services/system/ProcessLauncher.hpp"

#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

TEST(ProcessLauncher, StartsAProgramFromPathAndReapsIt) {
  ProcessLauncher launcher;
  Result<void> result = launcher.launch({"true"});
  ASSERT_TRUE(result.ok()) << result.error();
  // The program may have exited already; it still counts as running until wait_all() or poll()
  // collects it.
  EXPECT_EQ(launcher.running(), 1u);
  launcher.wait_all();
  EXPECT_EQ(launcher.running(), 0u);
}

TEST(ProcessLauncher, EachArgumentReachesTheProgramWholeWithNoShell) {
  TempDir dir;
  // A shell would split this at the spaces and the semicolon and run the inner touch, leaving
  // several files; as one argument it names a single file.
  auto odd = dir / "a b; touch injected $(touch injected2)";
  ProcessLauncher launcher;
  ASSERT_TRUE(launcher.as_function()({"touch", odd.string()}).ok());
  launcher.wait_all();
  EXPECT_EQ(TempDir::entries(dir.path()), std::vector<std::string>{odd.filename().string()});
}

TEST(ProcessLauncher, AProgramThatCannotStartIsAnErrorNamingIt) {
  ProcessLauncher launcher;
  // No arguments, an empty program name, a name not on PATH and an absolute path that does not
  // exist; the first two leave no name to look for in the error.
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {}, {""}, {"brenvale-no-such-program"}, {"/nonexistent/xdg-open", "x"}}) {
    Result<void> result = launcher.launch(argv);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    if (!argv.empty() && !argv[0].empty()) {
      EXPECT_NE(result.error().find(argv[0]), std::string::npos) << result.error();
    }
  }
  EXPECT_EQ(launcher.running(), 0u);
}

TEST(ProcessLauncher, TheInputFromMemoryReachesTheProgramWholeAndItsEndIsReported) {
  TempDir dir;
  std::string input(300000, '\0');  // larger than a pipe holds, with NUL bytes
  // As 7 is odd, i * 7 runs through all 256 byte values before repeating, so a lost or shifted
  // stretch shows up; NUL comes at i = 0, 256, 512 and so on.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 7);
  ProcessLauncher launcher;
  std::vector<int> ends;
  LaunchOptions options{.input = input, .quiet = true};
  options.on_exit = [&](int status) { ends.push_back(status); };
  ASSERT_TRUE(launcher.launch({"tee", dir.file("copy")}, std::move(options)).ok());
  launcher.wait_all();
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_TRUE(TempDir::read_text(dir / "copy") == input);
}

TEST(ProcessLauncher, AnExitStatusIsReportedOnceFromPoll) {
  ProcessLauncher launcher;
  std::vector<int> ends;
  ASSERT_TRUE(launcher.launch({"false"}, {.on_exit = [&](int s) { ends.push_back(s); }}).ok());
  while (launcher.running() > 0) launcher.poll();
  // The child is already collected, so this extra poll must add nothing; a second report would
  // make ends {1, 1}.
  launcher.poll();
  EXPECT_EQ(ends, std::vector<int>{1});
}

}  // namespace
}  // namespace brenvale
