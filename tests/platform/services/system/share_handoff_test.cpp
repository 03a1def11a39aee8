// Hand-off copies in a real temporary folder: their names, and which folders expire.
#include "platform/services/system/ShareHandoff.hpp"

#include <gtest/gtest.h>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

TEST(ShareHandoff, EachFileIsCopiedOnceUnderItsOwnNameInAFreshFolder) {
  TempDir dir;
  // Two sources with the same file name force a clash in the hand-off folder, and the different
  // contents show which copy is which.
  std::string a = dir.write("one/logo.png", "first").string();
  std::string b = dir.write("two/logo.png", "second").string();
  ShareHandoff handoff(dir / "Shared");
  Result<std::vector<std::string>> made = handoff.hand_off({a, b, a});
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_EQ(made.value().size(), 3u);
  fs::path folder = fs::path(made.value()[0]).parent_path();
  EXPECT_EQ(folder.parent_path(), dir / "Shared");
  // Three paths were asked for but only two files exist: the second logo.png is numbered before
  // its extension, and the repeated source maps to the copy already made.
  EXPECT_EQ(TempDir::entries(folder), (std::vector<std::string>{"logo (2).png", "logo.png"}));
  EXPECT_EQ(TempDir::read_text(made.value()[0]), "first");
  EXPECT_EQ(TempDir::read_text(made.value()[1]), "second");
  EXPECT_EQ(made.value()[2], made.value()[0]);
  Result<std::vector<std::string>> again = handoff.hand_off({a});
  EXPECT_NE(fs::path(again.value()[0]).parent_path(), folder) << "one folder a share";
}

// Expired hand-offs go at the next start; what is fresh, what is not a hand-off, and what a
// link points at stay.
TEST(ShareHandoff, OnlyExpiredHandOffFoldersAreRemovedAndLinksAreNotFollowed) {
  TempDir dir;
  const fs::path root = dir / "Shared";
  // Five minutes beyond the lifetime, so the folders given this time are clearly expired.
  auto old = fs::file_time_type::clock::now() - ShareHandoff::kLifetime - std::chrono::minutes(5);
  for (const char* name : {"share-old", "share-new", "keep-me"})
    dir.write(fs::path("Shared") / name / "logo.png", "x");
  dir.write("elsewhere/canary", "keep");
  fs::create_directory_symlink(dir / "elsewhere", root / "share-link");
  // This has to follow the writes above, because adding a file to a folder renews the folder's own
  // time. keep-me is just as old as share-old, so only its name can save it.
  for (const char* name : {"share-old", "keep-me"}) fs::last_write_time(root / name, old);
  // Constructing the object does the clean-up; no hand-off is needed to trigger it.
  ShareHandoff handoff(root);
  EXPECT_EQ(TempDir::entries(root),
            (std::vector<std::string>{"keep-me", "share-link", "share-new"}));
  EXPECT_EQ(TempDir::read_text(dir / "elsewhere" / "canary"), "keep");
}

TEST(ShareHandoff, ARootThatIsALinkOrMissingIsRefused) {
  TempDir dir;
  dir.write("elsewhere/canary", "keep");
  fs::create_directory_symlink(dir / "elsewhere", dir / "Shared");
  std::string a = dir.write("logo.png", "x").string();
  Result<std::vector<std::string>> through_link = ShareHandoff(dir / "Shared").hand_off({a});
  EXPECT_NE(through_link.error(), "");
  // The refusal has to come before anything is written, so the folder behind the link still holds
  // only its canary.
  EXPECT_EQ(TempDir::entries(dir / "elsewhere"), std::vector<std::string>{"canary"});
  // An empty path stands for having no root at all.
  EXPECT_NE(ShareHandoff({}).hand_off({a}).error(), "");
}

}  // namespace
}  // namespace brenvale
