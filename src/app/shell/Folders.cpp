/*
 * Works out where the app's data, pictures, cache and trash live from an environment snapshot and
 * two optional overrides. Failures travel as text in PathResult::error, and callers add context as
 * they pass it up, so a path is meaningful only while its error is empty. The data and pictures
 * folders are required and stop Folders::resolve; the cache and trash folders turn a failure into
 * an empty path. Resolving writes nothing to disk; create_data_dir is a separate step, called on a
 * resolved Folders.
 */
#include "app/shell/Folders.hpp"

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace brenvale {
namespace fs = std::filesystem;

namespace {

// An empty HOME counts as unset, so no path is ever built below an empty one.
PathResult home_dir(const Environment& env) {
  auto home = env.get_non_empty("HOME");
  if (!home) return {{}, "HOME is not set"};
  return {fs::path(*home), {}};
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are
// invalid by the XDG rules and ignored), else the fallback below HOME.
PathResult xdg_base(const Environment& env, const std::string& variable,
                    const fs::path& below_home) {
  auto value = env.get_non_empty(variable);
  // HOME is looked up only after this test fails, so an absolute variable works without it:
  // XDG_DATA_HOME=/srv/d gives /srv/d even when HOME is unset.
  if (value && fs::path(*value).is_absolute()) return {fs::path(*value), {}};
  auto home = home_dir(env);
  if (!home.error.empty()) return {{}, home.error + " (needed because " + variable + " is not)"};
  return {home.path / below_home, {}};
}

// The quoted value of a user-dirs.dirs line `KEY="$HOME/x"` or `KEY="/x"`, with backslash
// escapes undone and $HOME expanded, as xdg-user-dirs writes and reads them.
std::optional<fs::path> user_dir_value(std::string_view line, std::string_view key,
                                       const fs::path& home) {
  auto skip_blanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_blanks();
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  skip_blanks();
  // Only blanks may stand between key and "=", which rejects longer names that merely begin with
  // the key, such as XDG_PICTURES_DIR_OLD.
  if (!line.starts_with('=')) return std::nullopt;
  line.remove_prefix(1);
  skip_blanks();
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  // The character after $HOME is tested too, so "$HOMES/x" is not expanded; it fails the "/" test
  // below instead. Removing five characters leaves that slash or closing quote in line.
  bool below_home = line.starts_with("$HOME/") || line.starts_with("$HOME\"");
  if (below_home)
    line.remove_prefix(5);
  else if (!line.starts_with('/'))
    return std::nullopt;
  std::string value;
  // A backslash is dropped and the next character taken literally, so an escaped quote does not
  // end the value: /a\"b" yields /a"b. Without a closing quote the rest of the line is taken.
  for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  // Below HOME the leading slashes must go, because joining an absolute path would discard home:
  // "/Pics" becomes "Pics", then home/Pics.
  if (!below_home) return fs::path(value);
  while (value.starts_with('/')) value.erase(0, 1);
  return value.empty() ? home : home / value;
}

// The last valid line wins, and a malformed one leaves an earlier find in place. A file that
// cannot be opened yields no lines, so the result is none.
std::optional<fs::path> pictures_from_user_dirs(const fs::path& file, const fs::path& home) {
  std::ifstream in(file);
  std::optional<fs::path> found;
  for (std::string line; std::getline(in, line);) {
    if (auto value = user_dir_value(line, "XDG_PICTURES_DIR", home)) found = value;
  }
  return found;
}

// HOME is required even if user-dirs.dirs turns out to hold an absolute path, since home is passed
// along to expand $HOME.
PathResult default_pictures_dir(const Environment& env) {
  auto home = home_dir(env);
  if (!home.error.empty()) return {{}, home.error + " (needed for the pictures folder)"};
  auto config = Folders::config_home(env);
  if (config.error.empty()) {
    if (auto found = pictures_from_user_dirs(config.path / "user-dirs.dirs", home.path))
      return {*found, {}};
  }
  return {home.path / "Pictures", {}};
}

// The fallback runs only without an override, so an overridden folder does not need HOME. The
// override need not exist: it is made absolute, not looked up.
PathResult overridden_or(const fs::path& override_path, PathResult (*fallback)(const Environment&),
                         const Environment& env) {
  if (override_path.empty()) return fallback(env);
  std::error_code ec;
  fs::path absolute = fs::absolute(override_path, ec);
  if (ec) return {{}, "cannot resolve " + override_path.string() + ": " + ec.message()};
  return {absolute, {}};
}

PathResult default_data_dir(const Environment& env) {
  auto base = xdg_base(env, "XDG_DATA_HOME", fs::path(".local") / "share");
  if (!base.error.empty()) return base;
  return {base.path / Folders::kAppFolder, {}};
}

// Built from the XDG base rather than the resolved data folder, so a data_dir override does not
// move it.
fs::path default_trash_dir(const Environment& env) {
  auto base = xdg_base(env, "XDG_DATA_HOME", fs::path(".local") / "share");
  return base.error.empty() ? base.path / "Trash" : fs::path();
}

fs::path default_cache_dir(const Environment& env) {
  auto base = xdg_base(env, "XDG_CACHE_HOME", ".cache");
  return base.error.empty() ? base.path / Folders::kAppFolder : fs::path();
}

}  // namespace

Folders::Folders(fs::path data_dir, fs::path pictures_dir, fs::path cache_dir, fs::path trash_dir)
    : data_dir_(std::move(data_dir)),
      pictures_dir_(std::move(pictures_dir)),
      cache_dir_(std::move(cache_dir)),
      trash_dir_(std::move(trash_dir)) {}

PathResult Folders::config_home(const Environment& env) {
  return xdg_base(env, "XDG_CONFIG_HOME", ".config");
}

PathResult Folders::settings_file(const Environment& env) {
  auto config = config_home(env);
  if (!config.error.empty()) return config;
  return {config.path / kAppFolder / "settings.json", {}};
}

FoldersResult Folders::resolve(const Environment& env, const FolderOverrides& overrides) {
  auto data = overridden_or(overrides.data_dir, default_data_dir, env);
  // Data is checked first, so with HOME missing for both folders the message names the data
  // folder.
  if (!data.error.empty()) return {{}, "data folder: " + data.error};
  auto pictures = overridden_or(overrides.pictures_dir, default_pictures_dir, env);
  if (!pictures.error.empty()) return {{}, "pictures folder: " + pictures.error};
  return {Folders(data.path, pictures.path, default_cache_dir(env), default_trash_dir(env)), {}};
}

std::string Folders::create_data_dir() const {
  const std::string name = "the data folder " + data_dir_.string();
  std::error_code ec;
  fs::create_directories(data_dir_, ec);
  if (ec) return "cannot create " + name + ": " + ec.message();
  if (!fs::is_directory(data_dir_, ec)) return name + " exists but is not a folder";
  // Adding an entry to a folder takes search permission as well as write permission, so both are
  // tested.
  if (::access(data_dir_.c_str(), W_OK | X_OK) != 0) return name + " is not writable";
  return {};
}

}  // namespace brenvale
