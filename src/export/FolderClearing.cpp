// The clearing in its order: list, delete the files, delete the empty folder, the scan
// request, the folder made again. The folder is opened once without following a link, and
// its entries are listed and deleted relative to that opening, so whatever is put at its
// path meanwhile, nothing outside it is deleted.
#include "export/FolderClearing.hpp"

#include <filesystem>
#include <system_error>

#include "platform/core/DebugLog.hpp"
#include "platform/services/system/AndroidBridge.hpp"
#include "platform/services/system/OpenedFolder.hpp"

namespace fs = std::filesystem;

namespace brenvale {

void FolderClearing::clear(const std::string& path) const {
  OpenedFolder folder(path);
  if (!folder.ok()) {
    std::error_code ec;
    bool link = fs::is_symlink(fs::symlink_status(path, ec));
    if (link && !remove_link(path)) return;
    // A file in the folder's place stays: making the folder fails and says so.
    if (!link && folder.error() != std::errc::no_such_file_or_directory &&
        folder.error() != std::errc::not_a_directory) {
      fail("DeleteDirectory: cannot open " + path + ": " + folder.error().message());
      return;
    }
    make_folder(path);
    return;
  }
  std::vector<std::string> names;
  if (!list_files(folder, names) || !delete_files(folder, names) || !delete_empty_folder(path))
    return;
  std::vector<std::string> files;
  files.reserve(names.size());
  for (const std::string& name : names) files.push_back((folder.path() / name).string());
  request_scan(files);
  make_folder(path);
}

bool FolderClearing::remove_link(const std::string& path) const {
  // A link is removed as itself, never what it points at.
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    fail("DeleteDirectory: cannot remove the link " + path + ": " + ec.message());
    return false;
  }
  fail("DeleteDirectory: " + path + " was a link, not a folder: the link is removed");
  return true;
}

bool FolderClearing::list_files(const OpenedFolder& folder, std::vector<std::string>& names) const {
  if (std::error_code ec = folder.list_non_folders(names)) {
    fail("DeleteDirectory: cannot list " + folder.path().string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool FolderClearing::delete_files(const OpenedFolder& folder,
                                  const std::vector<std::string>& names) const {
  for (const std::string& name : names) {
    if (std::error_code ec = folder.remove(name)) {
      fail("DeleteDirectory: cannot delete " + (folder.path() / name).string() + ": " +
           ec.message());
      return false;
    }
  }
  return true;
}

bool FolderClearing::delete_empty_folder(const std::string& path) const {
  // fs::remove deletes an empty folder only; one with a subfolder stays, as it is. A link
  // put in its place meanwhile would go as a link.
  std::error_code ec;
  if (!fs::remove(path, ec) && ec) {
    fail("DeleteDirectory: cannot delete the folder " + path + ": " + ec.message());
    return false;
  }
  return true;
}

void FolderClearing::request_scan(const std::vector<std::string>& files) const {
  if (!bridge_ || !bridge_->is_android()) return;
  if (Result<void> scanned = scan_through_bridge(files); !scanned) {
    fail("DeleteDirectory: media scan request failed: " + scanned.error());
  }
}

Result<void> FolderClearing::scan_through_bridge(const std::vector<std::string>& files) const {
  auto activity = bridge_->current_activity();
  if (!activity.ok()) return Failure{activity.error()};
  auto context = bridge_->get_application_context(activity.value());
  if (!context.ok()) return Failure{context.error()};
  auto scanner = bridge_->find_class("android.media.MediaScannerConnection");
  if (!scanner.ok()) return Failure{scanner.error()};
  return bridge_->scan_file(scanner.value(), context.value(), files, {});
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
