// open(O_DIRECTORY | O_NOFOLLOW), then fdopendir to list and unlinkat to remove, all on the
// one descriptor.
#include "platform/services/system/OpenedFolder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brenvale {

namespace {

std::error_code last_error() {
  return {errno, std::generic_category()};
}

DIR* as_dir(void* dir) {
  return static_cast<DIR*>(dir);
}

}  // namespace

OpenedFolder::OpenedFolder(std::filesystem::path path) : path_(std::move(path)) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error_ = last_error();
    return;
  }
  dir_ = ::fdopendir(fd);
  if (!dir_) {
    error_ = last_error();
    ::close(fd);
  }
}

OpenedFolder::~OpenedFolder() {
  if (dir_) ::closedir(as_dir(dir_));
}

std::error_code OpenedFolder::list_non_folders(std::vector<std::string>& names) const {
  if (!dir_) return error_;
  DIR* dir = as_dir(dir_);
  ::rewinddir(dir);
  for (;;) {
    errno = 0;  // readdir tells the end from a failure only by errno
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The entry's own kind, never what a link points at.
    bool is_folder = entry->d_type == DT_DIR;
    struct stat st {};
    if (entry->d_type == DT_UNKNOWN &&
        ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
      is_folder = S_ISDIR(st.st_mode);
    if (!is_folder) names.push_back(std::move(name));
  }
  if (errno != 0) return last_error();
  std::sort(names.begin(), names.end());
  return {};
}

std::error_code OpenedFolder::remove(const std::string& name) const {
  if (!dir_) return error_;
  // Without AT_REMOVEDIR, unlinkat removes no folder; a link goes as a link.
  if (::unlinkat(::dirfd(as_dir(dir_)), name.c_str(), 0) != 0 && errno != ENOENT)
    return last_error();
  return {};
}

}  // namespace brenvale
