/*
 * Builds an ordered list of folders that may hold the assets and takes the first one with all the
 * needed subfolders. The caller passes in the executable's path and the environment, so the search
 * itself depends only on those and the disk.
 */
#include "app/shell/AssetLocator.hpp"

#include <algorithm>
#include <sstream>
#include <string>
#include <system_error>

namespace brenvale {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

// Normalising first lets different spellings match: /usr/bin/../share/x and /usr/share/x are kept
// once, at the earlier place.
void add_once(std::vector<fs::path>& list, const fs::path& dir) {
  fs::path normal = dir.lexically_normal();
  if (std::find(list.begin(), list.end(), normal) == list.end()) list.push_back(normal);
}

}  // namespace

std::vector<fs::path> AssetLocator::candidates(const fs::path& executable, const Environment& env) {
  std::vector<fs::path> list;
  if (!executable.empty())
    add_once(list, executable.parent_path() / ".." / "share" / Folders::kAppFolder);
  std::istringstream dirs(env.get_non_empty("XDG_DATA_DIRS").value_or(kDefaultDataDirs));
  // Empty entries, as in "/a::/b", are not absolute, so they are dropped here too.
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (fs::path(dir).is_absolute()) add_once(list, fs::path(dir) / Folders::kAppFolder);
  return list;
}

PathResult AssetLocator::find(const fs::path& executable, const Environment& env) {
  std::string looked;
  for (const fs::path& dir : candidates(executable, env)) {
    if (holds_assets(dir)) return {dir, {}};
    looked += (looked.empty() ? "" : ", ") + dir.string();
  }
  // Reached when the executable is unknown and no entry of the variable is absolute.
  if (looked.empty()) looked = "no folder: XDG_DATA_DIRS names none";
  return {{},
          "no assets found (looked in " + looked +
              "); install the app with cmake --install, or name the folder with --assets-dir DIR"};
}

bool AssetLocator::holds_assets(const fs::path& dir) {
  std::error_code ec;
  // The error_code overloads make an unreadable or absent folder count as false instead of
  // throwing.
  return fs::is_directory(dir / "builtin", ec) && fs::is_directory(dir / "server", ec) &&
         fs::is_directory(dir / "fonts", ec);
}

fs::path AssetLocator::running_executable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

}  // namespace brenvale
