// The desktop's trash, laid out as freedesktop.org's trash standard says: a file goes into the home
// trash's files/ under a free name, and info/<that name>.trashinfo says where it was and
// when, so the file manager can put it back. The .trashinfo is made first, exclusively, so two
// programs trashing files of one name never take the same slot. A file on another file system
// than the trash is copied there and then removed. UI thread or any: it holds no state.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace brenvale {

struct Trashed {
  std::filesystem::path file;  // where it lies in the trash
  std::filesystem::path info;  // its .trashinfo
  std::string error;           // why it was not trashed; empty on success
  bool ok() const { return error.empty(); }
};

class DesktopTrash {
 public:
  // Names tried for one file ("Logo.jpg", "Logo.2.jpg", ...) before giving up.
  static constexpr int kMaxNames = 10000;

  // home_trash: $XDG_DATA_HOME/Trash; made, with files/ and info/, when a file comes.
  explicit DesktopTrash(std::filesystem::path home_trash);

  const std::filesystem::path& folder() const { return folder_; }
  // Moves the file at path (a regular file or a link, not a folder) into the trash.
  Trashed move(const std::filesystem::path& path) const;
  // The Path= value: the absolute path, each byte outside the URI's unreserved characters and
  // '/' percent-encoded ("A Brenvale/Logo.jpg" is "A%20Brenvale/Logo.jpg").
  static std::string encoded_path(const std::filesystem::path& absolute);
  // The .trashinfo's text for a file that was at absolute, deleted at the local time now.
  static std::string info_text(const std::filesystem::path& absolute, std::time_t now);

 private:
  // Makes info/<name>.trashinfo exclusively; false when that name is taken.
  bool reserve(const std::string& name, const std::string& text, std::string& error) const;
  // Puts the file in files/name: a rename, or a copy across file systems.
  std::string put(const std::filesystem::path& from, const std::filesystem::path& to) const;

  std::filesystem::path folder_;
};

}  // namespace brenvale
