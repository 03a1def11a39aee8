// Reading files from paths someone else chose: a regular file within its size, and nothing
// else, each refused at once with what is wrong.
#include "platform/core/RegularFile.hpp"

#include <gtest/gtest.h>

#include "support/HostileFiles.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

TEST(RegularFile, ReadsARegularFileWithinItsSizeWhole) {
  TempDir dir;
  const std::string bytes = "{\"a\": 1}\n" + std::string(5000, 'x');
  const auto file = dir.write("f.json", bytes);
  // The limit is the exact size of the file, so this pins the limit as inclusive.
  FileBytes read = RegularFile::read(file, bytes.size());
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.bytes, bytes);
  EXPECT_EQ(RegularFile::check(file, bytes.size()), "");
  const auto empty = dir.write("empty", "");
  // Zero bytes fit a limit of zero: an empty file is a good read, not a fault.
  EXPECT_TRUE(RegularFile::read(empty, 0).ok());
}

TEST(RegularFile, RefusesEverythingElseAtOnceWithWhatIsWrong) {
  TempDir dir;
  const HostileFiles hostile(dir.path(), ".x", 2ull << 30);
  // One byte over the limit of 1024 used below, the smallest size that must be refused.
  const auto big = dir.write("big", std::string(1025, 'x'));
  // Opening a FIFO that has no writer blocks in a plain read, so the refusal has to come without
  // waiting for data. The last case goes through a regular file as if it were a folder, which the
  // system reports as "Not a directory".
  const struct {
    std::filesystem::path path;
    FileFault fault;
    std::string error;
  } cases[] = {
      {hostile.zero, FileFault::NotRegular, "is not a regular file (a pipe or a device)"},
      {hostile.fifo, FileFault::NotRegular, "is not a regular file (a pipe or a device)"},
      {hostile.sparse, FileFault::TooLarge, "is larger than 1024 bytes"},
      {big, FileFault::TooLarge, "is larger than 1024 bytes"},
      {dir.path(), FileFault::Folder, "is a folder, not a file"},
      {dir / "missing", FileFault::Missing, "no such file"},
      {big / "below", FileFault::Unreadable, "cannot be read: Not a directory"},
  };
  for (const auto& c : cases) {
    FileBytes read = RegularFile::read(c.path, 1024);
    EXPECT_EQ(read.fault, c.fault) << c.path;
    EXPECT_EQ(read.error, c.error) << c.path;
    EXPECT_TRUE(read.bytes.empty()) << c.path;
    // check must give the same words as read, and a refused read must hand back no bytes.
    EXPECT_EQ(RegularFile::check(c.path, 1024), c.error) << c.path;
  }
}

}  // namespace
}  // namespace brenvale
