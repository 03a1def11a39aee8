// A folder opened once, never through a symbolic link, whose entries are listed and removed
// relative to that opening: whatever is put at the folder's path meanwhile (a link to another
// folder), nothing outside the folder that was opened is touched. Closed when it goes.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace brenvale {

class OpenedFolder {
 public:
  // Opens the folder at path; a link there, a file or nothing gives an error (not_a_directory
  // for a link or a file, no_such_file_or_directory for nothing).
  explicit OpenedFolder(std::filesystem::path path);
  ~OpenedFolder();
  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;

  bool ok() const { return dir_ != nullptr; }
  // Why it could not be opened.
  std::error_code error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

  // The names of the entries directly in it that are not folders (links to folders are
  // links, so they are listed), sorted; the error when listing fails.
  std::error_code list_non_folders(std::vector<std::string>& names) const;
  // Removes the entry of that name as it is (a link as a link); never a folder. A name
  // already gone is no error.
  std::error_code remove(const std::string& name) const;

 private:
  std::filesystem::path path_;
  void* dir_ = nullptr;  // the DIR of <dirent.h>
  std::error_code error_;
};

}  // namespace brenvale
