/*
 * Checks which folders are searched for the shipped assets and which one is chosen. The table test
 * compares the ordered list that candidates() builds from an executable path and an environment.
 * The fixture tests lay out real folders in a temporary directory and let find() choose, so they
 * cover the presence checks and the error text as well.
 */
#include "app/shell/AssetLocator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The first candidate comes from the executable: /opt/bv/bin/brenvale loses its file name and bin
// and gains share/brenvale. The data dirs then get brenvale appended, so "/x:/y/" gives
// /x/brenvale and /y/brenvale with the trailing slash gone.
TEST(AssetLocator, LooksBesideTheBinaryThenInTheXdgDataDirs) {
  struct Case {
    const char* name;
    fs::path executable;
    std::map<std::string, std::string> env;
    std::vector<fs::path> expected;
  } cases[] = {
      {"prefix then data dirs in order",
       "/opt/bv/bin/brenvale",
       {{"XDG_DATA_DIRS", "/x:/y/"}},
       {"/opt/bv/share/brenvale", "/x/brenvale", "/y/brenvale"}},
      {"unset data dirs: the XDG default",
       "/opt/bv/bin/brenvale",
       {},
       {"/opt/bv/share/brenvale", "/usr/local/share/brenvale", "/usr/share/brenvale"}},
      {"empty data dirs: the XDG default",
       "/opt/bv/bin/brenvale",
       {{"XDG_DATA_DIRS", ""}},
       {"/opt/bv/share/brenvale", "/usr/local/share/brenvale", "/usr/share/brenvale"}},
      {"relative and empty entries ignored",
       "/opt/bv/bin/brenvale",
       {{"XDG_DATA_DIRS", "share::/x"}},
       {"/opt/bv/share/brenvale", "/x/brenvale"}},
      {"a folder named twice is looked at once",
       "/usr/bin/brenvale",
       {{"XDG_DATA_DIRS", "/usr/share:/usr/local/share:/usr/share/"}},
       {"/usr/share/brenvale", "/usr/local/share/brenvale"}},
      {"unknown executable: data dirs only", "", {{"XDG_DATA_DIRS", "/x"}}, {"/x/brenvale"}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(AssetLocator::candidates(c.executable, Environment(c.env)),
                ElementsAreArray(c.expected))
        << c.name;
  }
}

struct AssetLocatorFind : ::testing::Test {
  TempDir dir;
  fs::path executable = dir / "prefix/bin/brenvale";
  Environment env{{"XDG_DATA_DIRS", dir.file("first") + ":" + dir.file("second")}};

  // A folder counts as holding the assets when it has all three of these; a test below leaves some
  // out to have the folder passed over.
  void make_assets(const std::string& relative) {
    fs::create_directories(dir / relative / "builtin");
    fs::create_directories(dir / relative / "server");
    fs::create_directories(dir / relative / "fonts");
  }
  fs::path found() {
    PathResult r = AssetLocator::find(executable, env);
    EXPECT_EQ(r.error, "");
    return r.path;
  }
};

TEST_F(AssetLocatorFind, TheFirstFolderHoldingTheAssetsWins) {
  make_assets("prefix/share/brenvale");
  make_assets("second/brenvale");
  EXPECT_EQ(found(), dir / "prefix/share/brenvale");
  // The same query is repeated while the disk changes. Although first is made last, it comes ahead
  // of second, because the search order decides and not age.
  fs::remove_all(dir / "prefix/share");
  EXPECT_EQ(found(), dir / "second/brenvale");
  make_assets("first/brenvale");
  EXPECT_EQ(found(), dir / "first/brenvale");
}

TEST_F(AssetLocatorFind, AFolderMissingPartOfTheAssetsIsPassedOver) {
  fs::create_directories(dir / "prefix/share/brenvale/builtin");
  fs::create_directories(dir / "first/brenvale/server");
  // An install from before the shipped fonts: its pictures and documents, no fonts/.
  fs::create_directories(dir / "first/brenvale/builtin");
  make_assets("second/brenvale");
  EXPECT_EQ(found(), dir / "second/brenvale");
}

TEST_F(AssetLocatorFind, NoAssetsGiveOneLineNamingEveryFolderLookedAt) {
  PathResult r = AssetLocator::find(executable, env);
  EXPECT_TRUE(r.path.empty());
  // The folders are named in search order, with the executable's own share folder ahead of the
  // data dirs.
  EXPECT_THAT(
      r.error,
      HasSubstr("no assets found (looked in " + (dir / "prefix/share/brenvale").string() + ", " +
                dir.file("first/brenvale") + ", " + dir.file("second/brenvale") + ")"));
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace brenvale
