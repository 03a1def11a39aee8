// The clearing in its order: list, delete the files, delete the empty folder, the scan
// request, the folder made again. The folder is opened once without following a link
// (O_NOFOLLOW), and its entries are listed and deleted relative to that handle (fdopendir,
// unlinkat), so whatever is put at its path meanwhile, nothing outside it is deleted.
#include "export/FolderClearing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/core/DebugLog.hpp"
#include "platform/services/system/AndroidBridge.hpp"

namespace fs = std::filesystem;

namespace brenvale {

namespace {

std::string errno_text(int err) {
  return std::generic_category().message(err);
}

}  // namespace

// The folder opened as a folder, never through a link; closed when it goes.
class FolderClearing::OpenedFolder {
 public:
  explicit OpenedFolder(const std::string& path) : path_(path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    dir_ = ::fdopendir(fd);
    if (!dir_) {
      error_ = errno;
      ::close(fd);
    }
  }
  ~OpenedFolder() {
    if (dir_) ::closedir(dir_);
  }
  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;

  bool ok() const { return dir_ != nullptr; }
  // The errno of the failed opening.
  int error() const { return error_; }
  DIR* dir() const { return dir_; }
  int fd() const { return ::dirfd(dir_); }
  // The path it was opened at, and an entry's path below it, as the log and scan name them.
  const std::string& path() const { return path_; }
  std::string path_of(const std::string& name) const { return (fs::path(path_) / name).string(); }

 private:
  std::string path_;
  DIR* dir_ = nullptr;
  int error_ = 0;
};

void FolderClearing::clear(const std::string& path) const {
  OpenedFolder folder(path);
  if (!folder.ok()) {
    std::error_code ec;
    bool link = fs::is_symlink(fs::symlink_status(path, ec));
    if (link && !remove_link(path)) return;
    if (!link && folder.error() != ENOENT && folder.error() != ENOTDIR) {
      fail("DeleteDirectory: cannot open " + path + ": " + errno_text(folder.error()));
      return;
    }
    make_folder(path);
    return;
  }
  std::vector<std::string> names;
  if (!list_files(folder, names) || !delete_files(folder, names) || !delete_empty_folder(path))
    return;
  std::vector<std::string> files;
  for (const std::string& name : names) files.push_back(folder.path_of(name));
  request_scan(files);
  make_folder(path);
}

bool FolderClearing::remove_link(const std::string& path) const {
  // unlink removes the link itself, never a folder nor what the link points at.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    fail("DeleteDirectory: cannot remove the link " + path + ": " + errno_text(errno));
    return false;
  }
  fail("DeleteDirectory: " + path + " was a link, not a folder: the link is removed");
  return true;
}

bool FolderClearing::list_files(OpenedFolder& folder, std::vector<std::string>& names) const {
  for (;;) {
    errno = 0;  // readdir tells the end from a failure only by errno
    const dirent* entry = ::readdir(folder.dir());
    if (!entry) break;
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // The entry's own kind: a link to a folder is removed as a link, never followed.
    bool is_folder = entry->d_type == DT_DIR;
    struct stat st {};
    if (entry->d_type == DT_UNKNOWN &&
        ::fstatat(folder.fd(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
      is_folder = S_ISDIR(st.st_mode);
    if (!is_folder) names.push_back(std::move(name));
  }
  if (errno != 0) {
    fail("DeleteDirectory: cannot list " + folder.path() + ": " + errno_text(errno));
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

bool FolderClearing::delete_files(OpenedFolder& folder,
                                  const std::vector<std::string>& names) const {
  for (const std::string& name : names) {
    if (::unlinkat(folder.fd(), name.c_str(), 0) != 0 && errno != ENOENT) {
      fail("DeleteDirectory: cannot delete " + folder.path_of(name) + ": " + errno_text(errno));
      return false;
    }
  }
  return true;
}

bool FolderClearing::delete_empty_folder(const std::string& path) const {
  // rmdir deletes an empty folder only, and never through a link: one with a subfolder, or
  // a link put in its place, stays as it is.
  if (::rmdir(path.c_str()) != 0 && errno != ENOENT) {
    fail("DeleteDirectory: cannot delete the folder " + path + ": " + errno_text(errno));
    return false;
  }
  return true;
}

void FolderClearing::request_scan(const std::vector<std::string>& files) const {
  if (!bridge_ || !bridge_->is_android()) return;
  if (std::string error = scan_through_bridge(files); !error.empty()) {
    fail("DeleteDirectory: media scan request failed: " + error);
  }
}

std::string FolderClearing::scan_through_bridge(const std::vector<std::string>& files) const {
  auto activity = bridge_->current_activity();
  if (!activity.ok()) return activity.error;
  auto context = bridge_->get_application_context(activity.value);
  if (!context.ok()) return context.error;
  auto scanner = bridge_->find_class("android.media.MediaScannerConnection");
  if (!scanner.ok()) return scanner.error;
  return bridge_->scan_file(scanner.value, context.value, files, {}).error;
}

void FolderClearing::make_folder(const std::string& path) const {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) fail("DeleteDirectory: cannot create " + path + ": " + ec.message());
}

void FolderClearing::fail(const std::string& text) const {
  if (log_) log_->error(text);
}

}  // namespace brenvale
