// The clearing in its order: list, delete the files, delete the empty folder, the scan
// request, the folder made again.
#include "export/FolderClearing.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/DebugLog.hpp"
#include "platform/services/system/AndroidBridge.hpp"

namespace fs = std::filesystem;

namespace brenvale {

void FolderClearing::clear(const std::string& path) const {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    make_folder(path);
    return;
  }
  std::vector<std::string> files;
  if (!list_files(path, files) || !delete_files(files) || !delete_empty_folder(path)) return;
  request_scan(files);
  make_folder(path);
}

bool FolderClearing::list_files(const std::string& path, std::vector<std::string>& files) const {
  std::error_code ec;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    // The link's own status: a link to a folder is removed as a link, never followed.
    std::error_code status_ec;
    if (!fs::is_directory(it->symlink_status(status_ec))) files.push_back(it->path().string());
  }
  if (ec) {
    fail("DeleteDirectory: cannot list " + path + ": " + ec.message());
    return false;
  }
  std::sort(files.begin(), files.end());
  return true;
}

bool FolderClearing::delete_files(const std::vector<std::string>& files) const {
  for (const std::string& file : files) {
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) {
      fail("DeleteDirectory: cannot delete " + file + ": " + ec.message());
      return false;
    }
  }
  return true;
}

bool FolderClearing::delete_empty_folder(const std::string& path) const {
  // fs::remove deletes an empty folder only; one with a subfolder stays, as it is.
  std::error_code ec;
  if (!fs::remove(path, ec) && ec) {
    fail("DeleteDirectory: cannot delete the folder " + path + ": " + ec.message());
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
