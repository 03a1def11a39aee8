/*
 * Checks how the data, pictures, cache, settings and log locations follow from HOME, the XDG
 * variables and user-dirs.dirs, and how the data folder is created. Folders::resolve() gets an
 * Environment built from a map, so the variables of the machine running the tests play no part.
 * Where a file has to be read or a folder made, a TempDir provides the place. A result carries
 * either a value or an error text, and an empty error means success, which is why the error is
 * asserted before the resolved folders are read.
 */
#include "app/shell/Folders.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

TEST(Folders, ResolveFollowsTheXdgRulesAndUserDirs) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> extra_env;  // "{S}" stands for the scratch folder
    std::optional<std::string> user_dirs;          // written into the config home
    // An empty data_dir in a case means that it isn't checked there.
    std::string data_dir;                          // "{H}" for HOME, "{S}" for scratch
    std::string pictures_dir;
  } cases[] = {
      {"home only", {}, std::nullopt, "{H}/.local/share/brenvale", "{H}/Pictures"},
      {"data home set",
       {{"XDG_DATA_HOME", "/data"}},
       std::nullopt,
       "/data/brenvale",
       "{H}/Pictures"},
      {"relative data home ignored",
       {{"XDG_DATA_HOME", "rel"}},
       std::nullopt,
       "{H}/.local/share/brenvale",
       "{H}/Pictures"},
      {"empty data home ignored",
       {{"XDG_DATA_HOME", ""}},
       std::nullopt,
       "{H}/.local/share/brenvale",
       "{H}/Pictures"},
      {"pictures below home", {}, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", "{H}/Bilder"},
      {"absolute pictures", {}, "XDG_PICTURES_DIR=\"/srv/pics\"\n", "", "/srv/pics"},
      {"written by xdg-user-dirs",
       {},
       "# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "  XDG_PICTURES_DIR = \"$HOME/My \\\"Pics\\\"\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
       "",
       "{H}/My \"Pics\""},
      {"pictures disabled means home", {}, "XDG_PICTURES_DIR=\"$HOME/\"\n", "", "{H}"},
      {"unquoted value ignored", {}, "XDG_PICTURES_DIR=$HOME/Bilder\n", "", "{H}/Pictures"},
      {"relative value ignored", {}, "XDG_PICTURES_DIR=\"Bilder\"\n", "", "{H}/Pictures"},
      {"commented out", {}, "#XDG_PICTURES_DIR=\"/nope\"\n", "", "{H}/Pictures"},
      {"other key only", {}, "XDG_PICTURES_DIRX=\"/nope\"\n", "", "{H}/Pictures"},
      {"last line wins", {}, "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "", "/b"},
  };
  for (const auto& one : cases) {
    TempDir scratch;
    const std::string home = (scratch.path() / "home").string();
    // Both marks are 3 characters long, hence the fixed length. Each search starts over from the
    // beginning, so a value containing its own mark would loop forever.
    auto expand = [&](std::string text) {
      for (auto [mark, value] : {std::pair{"{H}", home}, {"{S}", scratch.path().string()}})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
          text.replace(at, 3, value);
      return text;
    };
    std::map<std::string, std::string> vars = one.extra_env;
    // HOME and the config home are set after the case's own variables, so a case can't replace
    // them. Cases without user_dirs leave the config folder without the file, which is how the
    // Pictures default is reached.
    vars["HOME"] = home;
    vars["XDG_CONFIG_HOME"] = (scratch.path() / "config").string();
    if (one.user_dirs) scratch.write("config/user-dirs.dirs", *one.user_dirs);
    auto resolved = Folders::resolve(Environment(vars));
    ASSERT_EQ(resolved.error(), "") << one.name;
    if (!one.data_dir.empty()) {
      EXPECT_EQ(resolved->data_dir(), expand(one.data_dir)) << one.name;
    }
    EXPECT_EQ(resolved->pictures_dir(), expand(one.pictures_dir)) << one.name;
  }
}

// XDG_CONFIG_HOME is left unset, so the file must be found below HOME/.config.
TEST(Folders, UserDirsAreReadFromTheDefaultConfigHome) {
  TempDir scratch;
  scratch.write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  auto resolved = Folders::resolve(Environment({{"HOME", scratch.path().string()}}));
  ASSERT_EQ(resolved.error(), "");
  EXPECT_EQ(resolved->pictures_dir(), scratch.path() / "Bilder");
  EXPECT_EQ(resolved->album_dir(), scratch.path() / "Bilder" / "A Brenvale");
  EXPECT_EQ(resolved->log_file(), scratch.path() / ".local/share/brenvale/brenvale.log");
}

TEST(Folders, TheCacheFollowsXdgCacheHomeAndIsLeftOutWithoutHome) {
  struct Case {
    std::map<std::string, std::string> env;
    fs::path cache_dir;
  } cases[] = {
      {{{"HOME", "/home/u"}}, "/home/u/.cache/brenvale"},
      {{{"HOME", "/home/u"}, {"XDG_CACHE_HOME", "/var/c"}}, "/var/c/brenvale"},
      {{{"HOME", "/home/u"}, {"XDG_CACHE_HOME", "rel"}}, "/home/u/.cache/brenvale"},
      {{{"XDG_CACHE_HOME", "/var/c"}}, "/var/c/brenvale"},
      {{}, ""},
  };
  for (const auto& one : cases) {
    // The two overrides supply the data and pictures folders, so resolve() succeeds even in the
    // last case, without HOME, and the missing cache shows as an empty path, not as an error.
    auto resolved = Folders::resolve(Environment(one.env), {"/d", "/p"});
    ASSERT_EQ(resolved.error(), "");
    EXPECT_EQ(resolved->cache_dir(), one.cache_dir);
  }
}

TEST(Folders, OverridesWinAndRelativeOnesBecomeAbsolute) {
  Environment env({{"HOME", "/home/u"}});
  auto resolved = Folders::resolve(env, {"rel/data", "/pics"});
  ASSERT_EQ(resolved.error(), "");
  EXPECT_EQ(resolved->data_dir(), fs::current_path() / "rel/data");
  EXPECT_EQ(resolved->pictures_dir(), "/pics");
  EXPECT_EQ(resolved->album_dir(), "/pics/A Brenvale");
}

// The data folder's error comes first: with nothing set it is the one reported, and once
// XDG_DATA_HOME supplies that folder the pictures folder fails instead.
TEST(Folders, WithoutHomeOnlyWhatNeedsItFails) {
  EXPECT_THAT(Folders::resolve(Environment()).error(),
              ::testing::StartsWith("data folder: HOME is not set"));
  EXPECT_THAT(Folders::resolve(Environment({{"XDG_DATA_HOME", "/d"}})).error(),
              ::testing::StartsWith("pictures folder: HOME is not set"));
  auto resolved = Folders::resolve(Environment(), {"/d", "/p"});
  EXPECT_EQ(resolved.error(), "");
  EXPECT_THAT(Folders::settings_file(Environment()).error(),
              ::testing::HasSubstr("HOME is not set"));
  EXPECT_EQ(Folders::settings_file(Environment({{"XDG_CONFIG_HOME", "/c"}})).value(),
            "/c/brenvale/settings.json");
}

TEST(Folders, CreateDataDirMakesItOrSaysWhyNot) {
  TempDir scratch;
  // Neither a nor b exists, so the parents have to be made too.
  Folders nested(scratch.path() / "a/b/brenvale", "/p");
  EXPECT_EQ(nested.create_data_dir().error(), "");
  EXPECT_TRUE(fs::is_directory(nested.data_dir()));
  EXPECT_EQ(nested.create_data_dir().error(), "");  // existing is fine

  auto file = scratch.write("plain-file", "x");
  EXPECT_THAT(Folders(file, "/p").create_data_dir().error(),
              ::testing::HasSubstr("the data folder " + file.string()));
  // Nothing can be created below a regular file, so here the creation itself fails, while the call
  // above finds the name already taken by a file.
  EXPECT_THAT(Folders(file / "below", "/p").create_data_dir().error(),
              ::testing::StartsWith("cannot create the data folder " + (file / "below").string()));
}

TEST(Folders, AnUnwritableDataDirIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  TempDir scratch;
  fs::create_directories(scratch.path() / "locked");
  // Read and execute without write: the folder can be entered but nothing can be made in it. The
  // existing folder is then reported as not writable, while making inner fails with the system's
  // own message.
  fs::permissions(scratch.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THAT(Folders(scratch.path() / "locked", "/p").create_data_dir().error(),
              ::testing::EndsWith("is not writable"));
  EXPECT_THAT(Folders(scratch.path() / "locked/inner", "/p").create_data_dir().error(),
              ::testing::HasSubstr("Permission denied"));
  fs::permissions(scratch.path() / "locked", fs::perms::owner_all);
}

}  // namespace
}  // namespace brenvale
