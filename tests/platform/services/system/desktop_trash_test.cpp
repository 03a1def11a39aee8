// The freedesktop trash on real folders: files/ and info/, a valid .trashinfo, names that
// clash, and what cannot be trashed.
#include "platform/services/system/DesktopTrash.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

TEST(DesktopTrash, TwoFilesOfOneNameTakeTwoSlotsEachWithItsInfo) {
  TempDir dir;
  DesktopTrash trash(dir / "Trash");
  fs::create_directories(dir / "a b" / "c");
  // Each file holds the name of its own folder, so the contents tell later which of the two landed
  // in which slot.
  for (const fs::path& folder : {dir / "a b", dir / "a b" / "c"})
    std::ofstream(folder / "Logo 1.jpg") << folder.string();
  Trashed first = trash.move(dir / "a b" / "Logo 1.jpg");
  Trashed second = trash.move(dir / "a b" / "c" / "Logo 1.jpg");
  ASSERT_TRUE(first.ok()) << first.error;
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(first.file, dir / "Trash" / "files" / "Logo 1.jpg");
  // The number goes before the extension, giving "Logo 1.2.jpg", and the info file adds its ending
  // to that full name, so the pair can be matched.
  EXPECT_EQ(second.file, dir / "Trash" / "files" / "Logo 1.2.jpg");
  EXPECT_EQ(second.info, dir / "Trash" / "info" / "Logo 1.2.jpg.trashinfo");
  EXPECT_EQ(TempDir::read_text(second.file), (dir / "a b" / "c").string());
  const std::string info = TempDir::read_text(second.info);
  // Only the start is compared, since the date changes with each run. The path is the original
  // place in encoded form, not the new name in the trash.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + DesktopTrash::encoded_path(dir / "a b" / "c") +
                           "/Logo%201.jpg\nDeletionDate=",
                       0),
            0u)
      << info;
  EXPECT_FALSE(fs::exists(dir / "a b" / "Logo 1.jpg"));
  // The trash folder is open to its owner alone, mode 0700.
  EXPECT_EQ(fs::status(dir / "Trash").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(DesktopTrash, EncodesThePathAsAUri) {
  EXPECT_EQ(DesktopTrash::encoded_path("/home/me/A Brenvale/Wölfe%.png"),
            "/home/me/A%20Brenvale/W%C3%B6lfe%25.png");
  // The 27 characters are 13 for the heading line, 8 for the path line and 6 of the next key, so
  // the date is left out.
  EXPECT_EQ(DesktopTrash::info_text("/x", 0).substr(0, 27), "[Trash Info]\nPath=/x\nDeleti");
}

TEST(DesktopTrash, AMissingFileOrAFolderIsNotTrashedAndLeavesNoInfo) {
  TempDir dir;
  DesktopTrash trash(dir / "Trash");
  fs::create_directories(dir / "folder");
  EXPECT_FALSE(trash.move(dir / "missing.png").ok());
  EXPECT_FALSE(trash.move(dir / "folder").ok());
  EXPECT_TRUE(fs::exists(dir / "folder"));
  // The info folder may be absent or present but empty; only a leftover entry fails.
  EXPECT_FALSE(fs::exists(dir / "Trash" / "info") && !fs::is_empty(dir / "Trash" / "info"));
}

}  // namespace
}  // namespace brenvale
