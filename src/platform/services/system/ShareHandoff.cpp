/*
 * Gives each hand-off a new folder under root_, copies the files into it and returns the copies'
 * paths. Expired folders are cleared on construction and before each new hand-off, so no timer is
 * needed. The folder name's prefix is what ties the two halves together: hand_off creates with it,
 * and remove_expired passes over entries without it.
 */
#include "platform/services/system/ShareHandoff.hpp"

#include <stdlib.h>

#include <algorithm>
#include <map>
#include <system_error>

namespace brenvale {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "share-";

// A name not yet taken in the folder's copies: "logo.png", then "logo (2).png" …
std::string free_name(const fs::path& file, const std::vector<std::string>& taken) {
  std::string name = file.filename().string();
  // With "logo.png" and "logo (2).png" taken, n reaches 3 and the name is "logo (3).png".
  for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n)
    name = file.stem().string() + " (" + std::to_string(n) + ")" + file.extension().string();
  return name;
}

// symlink_status looks at the entry itself, so a link to a folder gives false, as does a missing
// path.
bool is_real_folder(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

}  // namespace

ShareHandoff::ShareHandoff(fs::path root) : root_(std::move(root)) {
  remove_expired();
}

Result<std::vector<std::string>> ShareHandoff::hand_off(const std::vector<std::string>& files) {
  if (root_.empty()) return Failure{"no folder to hand shared files over in"};
  remove_expired();
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (!is_real_folder(root_)) return Failure{"cannot use " + root_.string() + " as a folder"};
  // mkdtemp overwrites the six X characters in place, so pattern then holds the path of the folder
  // it made.
  std::string pattern = (root_ / (std::string(kPrefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return Failure{"cannot make a folder in " + root_.string()};
  const fs::path folder = pattern;
  std::vector<std::string> copies;
  std::map<std::string, std::string> copy_of;  // source -> copy
  std::vector<std::string> taken;
  for (const auto& file : files) {
    // A path seen before finds its earlier entry and reuses that copy; different paths ending in
    // the same file name each get their own through free_name.
    auto [it, fresh] = copy_of.try_emplace(file);
    if (fresh) {
      taken.push_back(free_name(file, taken));
      it->second = (folder / taken.back()).string();
      if (!fs::copy_file(file, it->second, ec))
        return Failure{"cannot copy " + file + " for the share: " + ec.message()};
    }
    copies.push_back(it->second);
  }
  return copies;
}

void ShareHandoff::remove_expired(fs::file_time_type now) {
  if (root_.empty() || !is_real_folder(root_)) return;
  std::vector<fs::path> expired;
  std::error_code ec;
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    if (!entry.filename().string().starts_with(kPrefix) || !is_real_folder(entry)) continue;
    std::error_code age_ec;
    auto changed = fs::last_write_time(entry, age_ec);
    // A folder changed exactly kLifetime ago stays, as does one whose time cannot be read.
    if (!age_ec && changed < now - kLifetime) expired.push_back(entry);
  }
  // Removed after the listing, which a removal while it runs could unsettle.
  for (const auto& folder : expired) fs::remove_all(folder, ec);
}

}  // namespace brenvale
