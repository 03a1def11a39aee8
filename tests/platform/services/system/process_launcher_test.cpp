#include "platform/services/system/ProcessLauncher.hpp"

#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

TEST(ProcessLauncher, StartsAProgramFromPathAndReapsIt) {
  ProcessLauncher launcher;
  LaunchResult result = launcher.launch({"true"});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(launcher.running(), 1u);
  launcher.wait_all();
  EXPECT_EQ(launcher.running(), 0u);
}

TEST(ProcessLauncher, EachArgumentReachesTheProgramWholeWithNoShell) {
  TempDir dir;
  auto odd = dir / "a b; touch injected $(touch injected2)";
  ProcessLauncher launcher;
  ASSERT_TRUE(launcher.as_function()({"touch", odd.string()}).ok);
  launcher.wait_all();
  EXPECT_EQ(TempDir::entries(dir.path()), std::vector<std::string>{odd.filename().string()});
}

TEST(ProcessLauncher, AProgramThatCannotStartIsAnErrorNamingIt) {
  ProcessLauncher launcher;
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {}, {""}, {"brenvale-no-such-program"}, {"/nonexistent/xdg-open", "x"}}) {
    LaunchResult result = launcher.launch(argv);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    if (!argv.empty() && !argv[0].empty()) {
      EXPECT_NE(result.error.find(argv[0]), std::string::npos) << result.error;
    }
  }
  EXPECT_EQ(launcher.running(), 0u);
}

}  // namespace
}  // namespace brenvale
