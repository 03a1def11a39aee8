// Installs the build into a temporary prefix and runs the installed binary as a user would:
// from another folder, with the source tree out of its reach.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/media/ImageCodec.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

// Checks a cmake install by running shell commands against it and judging each by its wait status
// and printed text. The fixture installs into a new temporary folder before every test, so a test
// may move the prefix or delete parts of it without touching the others. Commands go through run,
// which returns a RunResult; drive builds on it, writing a script to disk and starting the given
// binary in a closed-off environment.
struct RunResult {
  int status = -1;
  std::string out;
};

// The status is what pclose gives, a raw wait status and not an exit code, so the tests only
// compare it with 0; it stays -1 if the shell could not be started. Error output is merged into
// out, which lets a test match messages and output alike.
RunResult run(const std::string& cmd) {
  RunResult r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  std::array<char, 4096> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  r.status = p ? pclose(p) : -1;
  return r;
}

struct Installed : ::testing::Test {
  TempDir dir;
  // Built from dir, so it must stay declared after it.
  fs::path prefix = dir / "prefix";

  void SetUp() override {
    RunResult r = run(std::string(BRENVALE_CMAKE) + " --install " + BRENVALE_BUILD_DIR +
                      " --prefix " + prefix.string());
    // A fatal failure here makes gtest skip the test body, so no test runs against a half-made
    // install.
    ASSERT_EQ(r.status, 0) << r.out;
  }

  // The installed binary's driver on a script, run from an empty folder with its own home
  // and an XDG_DATA_DIRS that holds nothing.
  RunResult drive(const fs::path& binary, const std::string& script,
                  const std::string& extra = "") {
    // Does nothing if the folder is already there, so a test can call drive more than once.
    fs::create_directories(dir / "elsewhere");
    TempDir::write_text(dir / "script.json", script);
    return run("cd " + dir.file("elsewhere") + " && HOME=" + dir.file("home") +
               " XDG_CONFIG_HOME=" + dir.file("config") + " XDG_DATA_DIRS=" + dir.file("none") +
               " " + binary.string() + " drive " + dir.file("script.json") + " --data-dir " +
               dir.file("data") + " --pictures-dir " + dir.file("pictures") + " " + extra);
  }
};

TEST_F(Installed, LaysOutTheBinaryAssetsMenuEntryAndIcon) {
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/brenvale"));
  // A copy, not a link back into the source tree.
  EXPECT_FALSE(fs::is_symlink(prefix / "share/brenvale"));
  for (const char* file : {"builtin/emblem1.png", "server/catalog.json", "LICENSES.md",
                           "fonts/black-ops-one-latin-400-normal.woff2"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/brenvale" / file)) << file;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/brenvale.desktop"));
  std::string bytes = TempDir::read_text(prefix / "share/icons/hicolor/256x256/apps/brenvale.png");
  DecodedImage icon =
      ImageCodec::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(icon) << icon.error();
  EXPECT_EQ((*icon)->width(), 256);
  EXPECT_EQ((*icon)->height(), 256);
}

TEST_F(Installed, TheMenuEntryIsValid) {
  // A machine without the validator skips the test instead of failing it.
  if (run("command -v desktop-file-validate").status != 0)
    GTEST_SKIP() << "desktop-file-validate is missing (make deps installs desktop-file-utils)";
  RunResult r =
      run("desktop-file-validate " + (prefix / "share/applications/brenvale.desktop").string());
  EXPECT_EQ(r.status, 0) << r.out;
  // The validator can print warnings and still exit with 0, so its output has to be empty too.
  EXPECT_EQ(r.out, "");
}

TEST_F(Installed, AMovedInstallFindsItsAssetsBesideItself) {
  // The path given at install time no longer exists after this, so a binary relying on it would
  // find no assets.
  fs::rename(prefix, dir / "moved");
  RunResult r =
      drive(dir / "moved/bin/brenvale", R"([{"frames": 2}, {"dump": "Editor/Box/Logo"}])");
  ASSERT_EQ(r.status, 0) << r.out;
  // The whole output is parsed as one JSON value, so any extra line, even on stderr, fails the
  // test.
  auto logo = nlohmann::json::parse(r.out)["dump"]["components"][0];
  EXPECT_EQ(logo["type"], "RawImageView");
  EXPECT_EQ(logo["texture"], nlohmann::json({512, 512})) << "the built-in emblem is not loaded";
}

TEST_F(Installed, TheInstalledMakeDrawsWithAShippedFace) {
  // drive only runs the drive command, so this test makes its own working folder.
  fs::create_directories(dir / "elsewhere");
  RunResult r =
      run("cd " + dir.file("elsewhere") + " && HOME=" + dir.file("home") +
          " XDG_DATA_DIRS=" + dir.file("none") + " " + (prefix / "bin/brenvale").string() +
          " make Wolves -o " + dir.file("wolves.png") + " --size 64 --font 'Black Ops One'" +
          " --data-dir " + dir.file("data") + " --ads-fill 0");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::is_regular_file(dir / "wolves.png")) << r.out;
}

TEST_F(Installed, WithoutItsAssetsItSaysInOneLineWhereItLooked) {
  fs::remove_all(prefix / "share/brenvale");
  RunResult r = drive(prefix / "bin/brenvale", R"([{"frames": 1}])");
  EXPECT_NE(r.status, 0);
  // An exact match: the folder beside the binary comes first, then the XDG_DATA_DIRS entry with
  // /brenvale added.
  EXPECT_EQ(r.out, "brenvale drive: no assets found (looked in " +
                       (prefix / "share/brenvale").string() + ", " + dir.file("none/brenvale") +
                       "); install the app with cmake --install, or name the folder with "
                       "--assets-dir DIR\n");
}

TEST_F(Installed, AssetsNamedOnTheCommandLineWinAndAreChecked) {
  // With the installed assets gone, the first run can only succeed through --assets-dir.
  fs::remove_all(prefix / "share/brenvale");
  const std::string script = R"([{"frames": 1}])";
  RunResult named =
      drive(prefix / "bin/brenvale", script, "--assets-dir " BRENVALE_SOURCE_DIR "/assets");
  EXPECT_EQ(named.status, 0) << named.out;
  // Nothing creates this folder, so the option is refused, and the message names that folder
  // alone.
  RunResult wrong = drive(prefix / "bin/brenvale", script, "--assets-dir " + dir.file("none"));
  EXPECT_NE(wrong.status, 0);
  EXPECT_EQ(wrong.out, "brenvale drive: no assets in " + dir.file("none") +
                           " (--assets-dir): it needs builtin/, server/ and fonts/\n");
}

}  // namespace
}  // namespace brenvale
