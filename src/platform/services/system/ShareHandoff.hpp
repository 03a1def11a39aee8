// Copies of shared files that outlive the share. OPEN and SHOW IN FOLDER hand the viewer or
// the file manager a copy in a folder of its own ("share-XXXXXX" under the hand-off folder),
// so the share's clean-up of the folder it captured into cannot pull the file from under a
// program that has not read it yet. A hand-off folder is removed once it is older than
// kLifetime, when a later hand-off is made or at the next start; nothing else is removed,
// and a link is removed as a link, never followed.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Result.hpp"

namespace brenvale {

class ShareHandoff {
 public:
  static constexpr std::chrono::hours kLifetime{1};

  // root "": no hand-off folder; hand_off fails. Removes the hand-offs that have expired.
  explicit ShareHandoff(std::filesystem::path root);

  // Copies files (absolute paths of regular files) into a fresh folder under the root, each
  // under its own name (a repeated name gets " (2)", " (3)" … before its extension; the same
  // file twice is copied once). The copies, in the order of the files given.
  Result<std::vector<std::string>> hand_off(const std::vector<std::string>& files);

  // Removes the hand-off folders last changed before now - kLifetime.
  void remove_expired(
      std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace brenvale
