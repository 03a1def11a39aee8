// Empties a working folder: deletes the files directly in it, asks the Android media scanner
// to forget them, and makes the folder again, empty. It never deletes outside the folder: a
// link in place of the folder is removed as a link and a real folder made, links in the
// folder are removed as links, and the folder is worked on through one opened handle, so a
// folder swapped for a link midway cannot redirect it. A folder holding a subfolder stays.
#pragma once

#include <string>
#include <vector>

namespace brenvale {

class AndroidBridge;
class DebugLog;
class OpenedFolder;

class FolderClearing {
 public:
  // Both may be null: with no bridge, or a bridge that is not Android, no scan is asked
  // for; with no log, failures go unrecorded. Neither is owned; both must outlive clear.
  FolderClearing(AndroidBridge* bridge, DebugLog* log) : bridge_(bridge), log_(log) {}

  // Clears the folder at path. A missing folder is only created. Failures go to the log
  // as error lines and end the clearing; a failed scan request still leaves the folder
  // made again, since the clearing of files does not depend on the media scanner.
  void clear(const std::string& path) const;

 private:
  // Removes a link that stands where the folder should be (never what it points at); false
  // when it cannot.
  bool remove_link(const std::string& path) const;
  // The names of the entries directly in the folder that are not folders (links to folders
  // included), sorted; false when the folder cannot be listed.
  bool list_files(const OpenedFolder& folder, std::vector<std::string>& names) const;
  // Deletes the named entries of the folder, one by one in order.
  bool delete_files(const OpenedFolder& folder, const std::vector<std::string>& names) const;
  bool delete_empty_folder(const std::string& path) const;
  void request_scan(const std::vector<std::string>& files) const;
  // Every bridge object it obtains is released when it returns, whichever call failed.
  std::string scan_through_bridge(const std::vector<std::string>& files) const;
  void make_folder(const std::string& path) const;
  void fail(const std::string& text) const;

  AndroidBridge* bridge_;
  DebugLog* log_;
};

}  // namespace brenvale
