// The modes of the files AtomicFile makes: the app's own data the owner's alone, whatever the
// umask; a shared file (a picture in a person's folder) as the umask says, as other programs'.
#include "platform/services/system/AtomicFile.hpp"

#include <gtest/gtest.h>

#include "support/ScopedUmask.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

struct ModeCase {
  AtomicFile::Access access;
  mode_t umask;
  mode_t mode;
};

TEST(AtomicFile, APrivateFileIsTheOwnersAloneAndASharedOneFollowsTheUmask) {
  const ModeCase cases[] = {
      {AtomicFile::Access::Private, 022, 0600}, {AtomicFile::Access::Private, 077, 0600},
      {AtomicFile::Access::Shared, 022, 0644},  {AtomicFile::Access::Shared, 002, 0664},
      {AtomicFile::Access::Shared, 077, 0600},
  };
  TempDir dir;
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask);
    test_support::ScopedUmask mask(c.umask);
    AtomicFile file = AtomicFile::create(dir.path(), c.access);
    ASSERT_TRUE(file.ok()) << file.error();
    const std::uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(file.write_all(bytes), "");
    StoredFile stored = file.commit_fresh("file");
    ASSERT_TRUE(stored.ok()) << stored.error;
    EXPECT_EQ(test_support::permission_bits(stored.path.c_str()), c.mode);
  }
}

TEST(AtomicFile, AFailureCarriesTheSystemsCode) {
  TempDir dir;
  AtomicFile file = AtomicFile::create(dir / "missing");
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(file.failure(), std::errc::no_such_file_or_directory);
  EXPECT_NE(file.error().find("No such file or directory"), std::string::npos) << file.error();
}

}  // namespace
}  // namespace brenvale
