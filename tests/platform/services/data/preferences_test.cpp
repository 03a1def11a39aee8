// The preferences store on real SQLite files in a fresh folder per test.
#include "platform/services/data/Preferences.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SqliteCheck.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using test_support::integrity;

// Reads in binary mode so that damaged files can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Preferences, ValuesSurviveReopening) {
  TempDir folder;
  std::string path = folder.file("prefs.db");
  {
    // The inner scope closes this store before the second one opens the path, so the values below
    // come from the file and not from the first object.
    Preferences prefs(path);
    ASSERT_TRUE(prefs.is_open()) << prefs.error();
    EXPECT_TRUE(prefs.set_int("rate", 2));
    EXPECT_TRUE(prefs.set_string("path", "/home/u/Pictures/A Brenvale/Logo 1.jpg"));
    EXPECT_TRUE(prefs.set_int("Fire", 1));
    // Overwrites the 1 with 0. The read below passes 7 as its default, so getting 0 shows a stored
    // zero and not a missing key.
    EXPECT_TRUE(prefs.set_int("Fire", 0));
    // An empty key with an empty value is a real entry: has_key finds it, and a read gives ""
    // instead of the default.
    EXPECT_TRUE(prefs.set_string("", ""));
  }
  Preferences again(path);
  ASSERT_TRUE(again.is_open()) << again.error();
  EXPECT_EQ(again.get_int("rate"), 2);
  EXPECT_EQ(again.get_string("path", "null"), "/home/u/Pictures/A Brenvale/Logo 1.jpg");
  EXPECT_EQ(again.get_int("Fire", 7), 0);
  EXPECT_TRUE(again.has_key(""));
  EXPECT_EQ(again.get_string("", "default"), "");
  EXPECT_FALSE(again.has_key("missing"));
  EXPECT_EQ(again.get_int("missing", 5), 5);
  EXPECT_EQ(again.get_string("missing", "empty"), "empty");
}

TEST(Preferences, ReadOfTheOtherTypeGivesTheDefault) {
  TempDir folder;
  Preferences prefs(folder.file("prefs.db"));
  prefs.set_string("number as text", "42");
  prefs.set_int("int", 42);
  // The stored type decides, not the look of the text: "42" saved as a string is not parsed into a
  // number.
  EXPECT_EQ(prefs.get_int("number as text", -1), -1);
  EXPECT_EQ(prefs.get_string("int", "empty"), "empty");
  // has_key ignores the type, so it can be true for a key whose read as the other type gives the
  // default.
  EXPECT_TRUE(prefs.has_key("int"));
  prefs.set_int("number as text", 7);  // a key may change its type
  EXPECT_EQ(prefs.get_int("number as text", -1), 7);
}

TEST(Preferences, KeysAreNeverSql) {
  TempDir folder;
  Preferences prefs(folder.file("prefs.db"));
  // If keys were pasted into the statement, the quote would end the literal and the rest would run
  // as SQL. The later write and both reads would then fail for want of the table.
  const std::string nasty = "x'); DROP TABLE preferences; --";
  EXPECT_TRUE(prefs.set_string(nasty, "\"quoted\" 'value' ;"));
  EXPECT_TRUE(prefs.set_int("after", 1));
  EXPECT_EQ(prefs.get_string(nasty), "\"quoted\" 'value' ;");
  EXPECT_EQ(prefs.get_int("after"), 1);
}

TEST(Preferences, UnusableFileIsReportedAndMemoryTakesOver) {
  TempDir folder;
  // A plain file stands where the second path needs a folder, so that path cannot be created
  // either.
  std::ofstream(folder.file("not a folder")) << "plain file";
  const std::string cases[] = {
      folder.file("missing folder/prefs.db"),
      folder.file("not a folder/prefs.db"),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    Preferences prefs(path);
    EXPECT_FALSE(prefs.is_open());
    // A store that did not open still accepts writes and returns them, so is_open and error are
    // how a caller learns that nothing reaches the disk. Recovery stays empty because no file was
    // set aside.
    EXPECT_NE(prefs.error().find(path), std::string::npos) << prefs.error();
    EXPECT_EQ(prefs.recovery(), "");
    EXPECT_TRUE(prefs.set_int("rate", 1));
    EXPECT_EQ(prefs.get_int("rate"), 1);
  }
  EXPECT_EQ(read_file(folder.file("not a folder")), "plain file");
}

// A real store of many keys, closed, then cut to half its size.
std::string truncated_store(const TempDir& folder) {
  const std::string path = folder.file("whole.db");
  {
    Preferences prefs(path);
    for (int i = 0; i < 500; ++i)
      prefs.set_string("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = read_file(path);
  // 500 values of 100 bytes make at least 50000 bytes, so the half that remains is still a
  // sizeable file with a sound start and its later pages gone.
  EXPECT_GT(bytes.size(), 16384u);
  bytes.resize(bytes.size() / 2);
  return bytes;
}

TEST(Preferences, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
  TempDir scratch;
  const std::string truncated = truncated_store(scratch);
  // The cases range from no SQLite file at all to one whose beginning is genuine. The header text
  // is 16 bytes including its final NUL, so its length is given explicitly; otherwise the string
  // would stop before that byte.
  struct Case {
    const char* name;
    std::string bytes;  // the file's content; none: a folder in its place
    bool folder = false;
  } cases[] = {
      {"garbage bytes", std::string(4096, 'g')},
      {"garbage after the SQLite header",
       std::string("SQLite format 3\0", 16) + std::string(8000, '\x5a')},
      {"a real store cut short", truncated},
      {"a folder in its place", "kept inside", true},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    TempDir folder;
    const std::string path = folder.file("prefs.db");
    if (one.folder)
      folder.write("prefs.db/inside.txt", one.bytes);
    else
      folder.write("prefs.db", one.bytes);
    {
      Preferences prefs(path);
      ASSERT_TRUE(prefs.is_open()) << prefs.error();
      // Recovery counts as success: the store is open with no error, and only recovery tells that
      // the old data was moved away.
      EXPECT_EQ(prefs.error(), "");
      EXPECT_THAT(
          prefs.recovery(),
          ::testing::MatchesRegex("preferences file " + path + " is damaged \\(.+\\); kept it as " +
                                  path + "\\.damaged-[0-9]{8}-[0-9]{6} and started a fresh one"));
      EXPECT_TRUE(prefs.set_int("rate", 3));
    }
    // The damaged file lies beside the fresh one, byte for byte as it was.
    std::vector<std::string> names = TempDir::entries(folder.path());
    // Exactly two entries also means that the closed store left no journal or other side file
    // behind.
    ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0], "prefs.db");
    const auto aside = folder.path() / names[1];
    EXPECT_EQ(read_file((one.folder ? aside / "inside.txt" : aside).string()), one.bytes);
    Preferences again(path);
    // The notice belongs to the opening that did the repair; the next one finds a sound file and
    // has nothing to report.
    EXPECT_EQ(again.recovery(), "");
    EXPECT_EQ(again.get_int("rate"), 3);
    EXPECT_EQ(integrity(path), "ok");
  }
}

TEST(Preferences, ProcessKilledAfterWritingLosesNothing) {
  TempDir folder;
  std::string path = folder.file("prefs.db");
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child opens its own store after the fork, because an SQLite connection must not be
    // carried across one.
    Preferences prefs(path);
    prefs.set_string("path", "/saved/Logo.jpg");
    prefs.set_int("rate", 1);
    // SIGKILL cannot be caught, so only what the two writes had already handed to the system can
    // be found afterwards.
    kill(getpid(), SIGKILL);  // no destructor, no close
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child died by the signal; a normal exit could have closed the store and
  // proved nothing.
  ASSERT_TRUE(WIFSIGNALED(status));
  Preferences prefs(path);
  EXPECT_EQ(prefs.get_string("path", "null"), "/saved/Logo.jpg");
  EXPECT_EQ(prefs.get_int("rate"), 1);
}

// Writes count keys named prefix0, prefix1, ... and bumps "shared" each time.
int write_many(const std::string& path, const std::string& prefix, int count) {
  Preferences prefs(path);
  // A failed opening has to count by itself: the store would go on in memory, where the writes
  // below succeed and would hide it.
  int failures = prefs.is_open() ? 0 : 1;
  for (int i = 0; i < count; ++i) {
    failures += !prefs.set_int(prefix + std::to_string(i), i);
    failures += !prefs.set_string("shared", prefix + std::to_string(i));
  }
  return failures;
}

TEST(Preferences, TwoProcessesWriteOneFileWithoutLoss) {
  TempDir folder;
  std::string path = folder.file("prefs.db");
  constexpr int kCount = 300;
  pid_t child = fork();
  ASSERT_NE(child, -1);
  // An exit status keeps only eight bits, so 256 failures would look like 0; the cap of 100
  // prevents that. _exit ends the child here without flushing output buffers inherited from the
  // parent.
  if (child == 0) _exit(std::min(write_many(path, "child", kCount), 100));
  // Runs while the child is writing, so both compete for the file and for the key "shared";
  // waiting for the child first would remove the contest.
  int parent_failures = write_many(path, "parent", kCount);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "writes failed in the second process";
  EXPECT_EQ(parent_failures, 0);

  Preferences prefs(path);
  ASSERT_TRUE(prefs.is_open()) << prefs.error();
  for (int i = 0; i < kCount; ++i) {
    // The default of -1 equals no expected value, so a lost key 0 cannot pass for a stored 0.
    EXPECT_EQ(prefs.get_int("parent" + std::to_string(i), -1), i);
    EXPECT_EQ(prefs.get_int("child" + std::to_string(i), -1), i);
  }
  // Each process writes its own values in order, so whichever wrote last must have left its number
  // 299; a smaller one would mean a lost or reordered write.
  std::string last = prefs.get_string("shared");
  EXPECT_TRUE(last == "parent" + std::to_string(kCount - 1) ||
              last == "child" + std::to_string(kCount - 1))
      << last;
  EXPECT_EQ(integrity(path), "ok");
}

}  // namespace
}  // namespace brenvale
