// Clearing a working folder against real files in a temporary folder and the fake Android:
// what is left on disk, what the media scanner is asked, and that every bridge object goes.
#include "export/FolderClearing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/core/DebugLog.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/system/DesktopAndroidBridge.hpp"
#include "support/FakeAndroid.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace fs = std::filesystem;

namespace brenvale {
namespace {

using Names = std::vector<std::string>;

// A working folder and, beside it, files and a folder that links inside it may point at.
struct Places {
  // Members are initialised in this order, and the paths below are built from temp, so it must
  // stay first. The folder is only a path at this point: a case that needs it on disk makes it.
  TempDir temp;
  fs::path folder = temp / "TempCashe";
  fs::path outside_file = temp.write("outside/keep.png", "kept");
  // The write gives back the path of inner.png, whose parent is the album folder. The file inside
  // shows whether clearing went through a link and emptied the target.
  fs::path outside_folder = temp.write("outside/album/inner.png", "kept").parent_path();

  // A file directly in the folder, or below it, made with its parents.
  void file(const std::string& name) const { temp.write(folder.filename() / name, name); }
  std::string in_folder(const std::string& name) const { return (folder / name).string(); }
  // Reads the contents instead of only asking whether the files exist, so a file emptied or
  // overwritten through a link is noticed as well.
  void expect_outside_untouched() const {
    EXPECT_EQ(TempDir::read_text(outside_file), "kept");
    EXPECT_EQ(TempDir::read_text(outside_folder / "inner.png"), "kept");
  }
};

bool has_error_line(const DebugLog& log) {
  for (const LogLine& line : log.lines())
    if (line.error) return true;
  return false;
}

// The table fills these fields by position, so a new field belongs at the end, with a default, or
// every row shifts. A row that stops after scan expects no error line.
struct Case {
  const char* name;
  std::function<void(const Places&)> make;
  bool android = true;
  Names left;                 // entries of the folder afterwards (it always exists)
  // An empty list and no list are different expectations: Names{} wants one request with no paths,
  // std::nullopt wants the bridge left alone.
  std::optional<Names> scan;  // the one scan request, by name in the folder; none: no call
  bool error_line = false;
};

// Names the case in ctest's list instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"MissingFolderIsCreated", [](const Places&) {}, true, {}, std::nullopt},
    {"EmptyFolderIsMadeAgainAndAnEmptyListScanned",
     [](const Places& p) { fs::create_directory(p.folder); },
     true,
     {},
     Names{}},
    {"TwoFilesGoAndBothFormerPathsAreScanned",
     [](const Places& p) {
       // Made in the opposite order to the one expected in the scan. A space sorts before a dot,
       // so "Logo 1.jpg" comes ahead of "Logo.jpg" whatever order the files were made in.
       p.file("Logo.jpg");
       p.file("Logo 1.jpg");
     },
     true,
     {},
     Names{"Logo 1.jpg", "Logo.jpg"}},
    {"SubfolderStaysWithTheFolderAndNothingIsScanned",
     [](const Places& p) {
       p.file("Logo.jpg");
       // The subfolder holds a file, so it is not empty. Only "keep" is expected to be left:
       // Logo.jpg still goes, although no scan mentions it and an error line is logged.
       p.file("keep/inner.png");
     },
     true,
     {"keep"},
     std::nullopt,
     true},
    {"LinkToAFileOutsideGoesAsALink",
     [](const Places& p) {
       // A link can't be made in a folder that does not exist, and unlike file() the symlink calls
       // make no parents.
       fs::create_directories(p.folder);
       fs::create_symlink(p.outside_file, p.folder / "link.png");
     },
     true,
     {},
     Names{"link.png"}},
    {"LinkToAFolderOutsideGoesAsALink",
     [](const Places& p) {
       fs::create_directories(p.folder);
       fs::create_directory_symlink(p.outside_folder, p.folder / "album");
     },
     true,
     {},
     Names{"album"}},
    // A link in place of the folder is the link's own: it goes, and a real folder is made.
    {"LinkInPlaceOfTheFolderToAFolderGoesAsALink",
     [](const Places& p) { fs::create_directory_symlink(p.outside_folder, p.folder); },
     true,
     {},
     std::nullopt,
     true},
    {"LinkInPlaceOfTheFolderToAFileGoesAsALink",
     [](const Places& p) { fs::create_symlink(p.outside_file, p.folder); },
     true,
     {},
     std::nullopt,
     true},
    {"DanglingLinkInPlaceOfTheFolderGoes",
     [](const Places& p) { fs::create_symlink(p.temp / "nowhere", p.folder); },
     true,
     {},
     std::nullopt,
     true},
    {"LinksInsideToAFileAndAFolderGoWithTheFiles",
     [](const Places& p) {
       // The expected order is by byte value, capitals first: "Logo.jpg", then "album", then
       // "link.png".
       p.file("Logo.jpg");
       fs::create_symlink(p.outside_file, p.folder / "link.png");
       fs::create_directory_symlink(p.outside_folder, p.folder / "album");
     },
     true,
     {},
     Names{"Logo.jpg", "album", "link.png"}},
    {"DesktopClearsTheFilesWithNoBridgeCall",
     [](const Places& p) {
       // The bridge is still handed over in this case; only its android flag is off, so the code
       // has to ask before it makes any call.
       p.file("Logo.jpg");
       p.file("Logo 1.jpg");
     },
     false,
     {},
     std::nullopt},
};

class FolderClearingCase : public ::testing::TestWithParam<Case> {};

// Each row builds its starting state on disk, clears once, then compares disk, bridge calls and
// log with what the row expects.
TEST_P(FolderClearingCase, LeavesTheFolderAndAsksTheScanner) {
  const Case& c = GetParam();
  Places places;
  c.make(places);
  FakeAndroid android;
  android.android = c.android;
  DebugLog log;

  FolderClearing(&android, &log).clear(places.folder.string());

  // is_directory follows links, so a surviving link to the outside folder would pass this check;
  // the is_symlink check after it tells the two apart.
  ASSERT_TRUE(fs::is_directory(places.folder));
  EXPECT_FALSE(fs::is_symlink(places.folder)) << "the folder is a real one";
  EXPECT_EQ(TempDir::entries(places.folder), c.left);
  if (c.scan) {
    Names paths;
    for (const auto& name : *c.scan) paths.push_back(places.in_folder(name));
    // Compares the whole list of requests, so a second scan fails as surely as a wrong path. For
    // Names{} the expected value is one request holding an empty list.
    EXPECT_EQ(android.scans(), std::vector<Names>{paths});
  } else {
    // Stricter than finding no scans: not even the activity may be fetched when there is nothing
    // to ask.
    EXPECT_TRUE(android.calls().empty());
  }
  EXPECT_EQ(android.live_objects(), 0);
  // Checked both ways, so an error line in a row that expects none is a failure as well.
  EXPECT_EQ(has_error_line(log), c.error_line);
  places.expect_outside_untouched();
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderClearingCase, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The full call list is compared, which fixes the order: objects are released in reverse of how
// they were obtained, and only after the scan. An extra call or a second release would fail.
TEST(FolderClearing, AsksForTheScanWithTheAppContextAndReleasesEachObjectAfterIt) {
  Places places;
  places.file("Logo.jpg");
  FakeAndroid android;
  FolderClearing(&android, nullptr).clear(places.folder.string());
  EXPECT_EQ(android.calls(), (Names{
                                 "current_activity",
                                 "get_application_context",
                                 "find_class android.media.MediaScannerConnection",
                                 "scan_file [" + places.in_folder("Logo.jpg") + "] []",
                                 "release class android.media.MediaScannerConnection",
                                 "release context",
                                 "release activity",
                             }));
}

// A failed bridge call ends the scan request, never the clearing: the folder is made again.
class FolderClearingBridgeFailure : public ::testing::TestWithParam<const char*> {};

// The parameter names the one call that fails. The later the failure, the more there is to
// release: when find_class fails, the activity and the context are already held.
TEST_P(FolderClearingBridgeFailure, ReleasesEverythingLogsTheMessageAndMakesTheFolder) {
  Places places;
  places.file("Logo.jpg");
  FakeAndroid android;
  android.fail(GetParam(), "java.lang.SecurityException: denied");
  DebugLog log;

  FolderClearing(&android, &log).clear(places.folder.string());

  EXPECT_EQ(android.live_objects(), 0);
  // Holds for the scan_file case too, since the fake does not list a scan that failed.
  EXPECT_TRUE(android.scans().empty());
  EXPECT_TRUE(log.contains(
      "DeleteDirectory: media scan request failed: java.lang.SecurityException: denied"));
  ASSERT_TRUE(fs::is_directory(places.folder));
  EXPECT_TRUE(TempDir::entries(places.folder).empty());
}

// These strings must match the call names the fake knows. They also serve as test names, where
// GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachCall, FolderClearingBridgeFailure,
                         ::testing::Values("current_activity", "get_application_context",
                                           "find_class", "scan_file"),
                         [](const auto& param_info) { return std::string(param_info.param); });

// A plain file at the folder's path is treated unlike a link to a file there, which the table
// expects to go. Here the contents stay, no scan is asked for and the log gets an error line.
TEST(FolderClearing, AFileWhereTheFolderShouldBeIsKeptAndReported) {
  Places places;
  places.temp.write("TempCashe", "not a folder");
  FakeAndroid android;
  DebugLog log;
  FolderClearing(&android, &log).clear(places.folder.string());
  EXPECT_EQ(TempDir::read_text(places.folder), "not a folder");
  EXPECT_TRUE(android.calls().empty());
  EXPECT_TRUE(has_error_line(log));
}

// Both pointers may be null: clearing then works on the disk alone.
TEST(FolderClearing, WithNoBridgeTheFilesStillGoAndTheFolderIsMadeAgain) {
  Places places;
  places.file("Logo.jpg");
  FolderClearing(nullptr, nullptr).clear(places.folder.string());
  ASSERT_TRUE(fs::is_directory(places.folder));
  EXPECT_TRUE(TempDir::entries(places.folder).empty());
}

// Uimanager::DeleteDirectory reaches the bridge and the log through its instance's engine.
struct DeleteDirectoryTest : ::testing::Test {
  // DeleteDirectory is static and works through a live Uimanager, so the screen holding one has to
  // be registered, loaded and run for a frame before a test calls it.
  void SetUp() override {
    engine.register_screen(1, "workspace", [](Node& root) {
      root.create_child("Workspace").add_component<Uimanager>();
    });
    engine.load_screen(1);
    engine.frame();
  }
  Engine engine{{.width = 64, .height = 64}};
  Places places;
};

TEST_F(DeleteDirectoryTest, ScansThroughTheEnginesBridgeAndLogsToItsLog) {
  // The test keeps its own shared pointer so that it can read the recorded scans after the engine
  // has been given the bridge.
  auto android = std::make_shared<FakeAndroid>();
  engine.provide<AndroidBridge>(android);
  places.file("Logo.jpg");
  Uimanager::DeleteDirectory(places.folder.string());
  EXPECT_EQ(android->scans(), std::vector<Names>{{places.in_folder("Logo.jpg")}});

  // The second clearing meets a subfolder it leaves in place, which is the way this test provokes
  // an error line in the engine's log.
  places.file("keep/inner.png");
  Uimanager::DeleteDirectory(places.folder.string());
  EXPECT_TRUE(has_error_line(engine.log()));
  EXPECT_EQ(TempDir::entries(places.folder), Names{"keep"});
}

TEST_F(DeleteDirectoryTest, TheDesktopBridgeIsNeverCalled) {
  // Every call of the desktop bridge fails, and a failed call would leave an error line.
  engine.provide<AndroidBridge>(std::make_shared<DesktopAndroidBridge>());
  places.file("Logo.jpg");
  Uimanager::DeleteDirectory(places.folder.string());
  EXPECT_FALSE(has_error_line(engine.log()));
  // A quiet log alone would also fit a clearing that did nothing, so the result on disk is checked
  // too.
  ASSERT_TRUE(fs::is_directory(places.folder));
  EXPECT_TRUE(TempDir::entries(places.folder).empty());
}

}  // namespace
}  // namespace brenvale
