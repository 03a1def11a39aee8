// Finds the app's read-only assets (the built-in pictures, the sample content it serves)
// where an installed copy keeps them: beside the executable in the usual prefix layout, else
// in the XDG data folders. No path is compiled in, so an installed tree can be moved.
#pragma once

#include <filesystem>
#include <vector>

#include "app/shell/Environment.hpp"
#include "app/shell/Folders.hpp"

namespace brenvale {

class AssetLocator {
 public:
  // The folders looked at, in order and without repeats: <executable's folder>/../share/brenvale
  // (skipped when executable is empty), then <dir>/brenvale for each absolute entry of
  // $XDG_DATA_DIRS (by the XDG rules /usr/local/share:/usr/share when it is unset or empty).
  static std::vector<std::filesystem::path> candidates(const std::filesystem::path& executable,
                                                       const Environment& env);
  // The first candidate that holds the assets, or one line naming every folder looked at.
  static PathResult find(const std::filesystem::path& executable, const Environment& env);
  // Whether dir holds the assets: its builtin/, server/ and fonts/ folders.
  static bool holds_assets(const std::filesystem::path& dir);
  // This process's executable with links resolved; empty when the system does not say.
  static std::filesystem::path running_executable();
};

}  // namespace brenvale
