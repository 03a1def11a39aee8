// Where the app keeps its files on the desktop, by the XDG conventions: the private data
// folder, the cache folder, the album inside the user's pictures folder, the desktop's trash,
// the log file and the settings file.
// Resolving reads only the environment and user-dirs.dirs; nothing is created until asked.
#pragma once

#include <filesystem>
#include <string>

#include "app/shell/Environment.hpp"

namespace brenvale {

// A path, or why there is none.
struct PathResult {
  std::filesystem::path path;
  std::string error;  // empty on success
};

// Folders named on the command line or in the settings; an empty one follows the XDG rules.
struct FolderOverrides {
  std::filesystem::path data_dir;
  std::filesystem::path pictures_dir;
};

struct FoldersResult;

class Folders {
 public:
  static constexpr const char* kAppFolder = "brenvale";
  static constexpr const char* kAlbumName = "A Brenvale";
  static constexpr const char* kLogFileName = "brenvale.log";

  // data: $XDG_DATA_HOME/brenvale (default ~/.local/share/brenvale); pictures: XDG_PICTURES_DIR
  // from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures; cache: $XDG_CACHE_HOME/brenvale
  // (default ~/.cache/brenvale), left empty (no cache) rather than failing. Relative overrides
  // are made absolute against the working folder. Fails only when HOME is needed and not set.
  static FoldersResult resolve(const Environment& env, const FolderOverrides& overrides = {});
  // $XDG_CONFIG_HOME, else ~/.config.
  static PathResult config_home(const Environment& env);
  // config home / brenvale / settings.json.
  static PathResult settings_file(const Environment& env);

  Folders() = default;
  Folders(std::filesystem::path data_dir, std::filesystem::path pictures_dir,
          std::filesystem::path cache_dir = {}, std::filesystem::path trash_dir = {});

  // The app's private folder: preferences and working folders live here.
  const std::filesystem::path& data_dir() const { return data_dir_; }
  // Data the app can rebuild (glyph distance fields); empty when there is no cache.
  const std::filesystem::path& cache_dir() const { return cache_dir_; }
  // The user's pictures folder.
  const std::filesystem::path& pictures_dir() const { return pictures_dir_; }
  // The gallery album, "A Brenvale" inside the pictures folder.
  std::filesystem::path album_dir() const { return pictures_dir_ / kAlbumName; }
  // The desktop's home trash, $XDG_DATA_HOME/Trash (~/.local/share/Trash), whatever the data
  // folder is; empty when there is none to find (no trash: a gallery's DELETE says so).
  const std::filesystem::path& trash_dir() const { return trash_dir_; }
  // The debug log's file, in the data folder.
  std::filesystem::path log_file() const { return data_dir_ / kLogFileName; }

  // Creates the data folder and its parents when missing. Empty on success, otherwise one
  // line naming the folder and the cause (cannot be made, not a folder, not writable).
  std::string create_data_dir() const;

 private:
  std::filesystem::path data_dir_;
  std::filesystem::path pictures_dir_;
  std::filesystem::path cache_dir_;
  std::filesystem::path trash_dir_;
};

struct FoldersResult {
  Folders folders;
  std::string error;  // empty on success
};

}  // namespace brenvale
