// Shows files selected in the desktop's file manager, through the freedesktop FileManager1
// interface (ShowItems on the session bus), where a file manager offers it. Each call runs on
// its serial lane of the worker pool with a time-out, so a frame never waits for the bus or
// for a file manager being started by it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/system/BackgroundWorker.hpp"

namespace brenvale {

class DebugLog;
class UiQueue;

class DesktopFileManager {
 public:
  static constexpr int kDefaultTimeoutMs = 5000;

  // bus_address "": the user's session bus as sd-bus finds it (DBUS_SESSION_BUS_ADDRESS, else
  // the runtime folder's bus). The queue and the log must outlive it.
  DesktopFileManager(UiQueue& ui, DebugLog& log, std::string bus_address = {},
                     int timeout_ms = kDefaultTimeoutMs);
  // Waits for a call in flight (at most its time-out); its answer is then dropped.
  ~DesktopFileManager();
  DesktopFileManager(const DesktopFileManager&) = delete;
  DesktopFileManager& operator=(const DesktopFileManager&) = delete;

  // UI thread. Asks the file manager to show the files (absolute paths) selected; done, on
  // the UI thread, hears true when it took them, false (with a debug log line saying why)
  // when no bus or no file manager answered, or it refused.
  void show_items(const std::vector<std::string>& paths, std::function<void(bool shown)> done);

  // The file: URI of an absolute path, every byte but the unreserved ones and "/"
  // percent-encoded.
  static std::string file_uri(const std::string& path);

 private:
  UiQueue& ui_;
  DebugLog& log_;
  std::string bus_address_;
  int timeout_ms_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  BackgroundWorker worker_;  // last: its thread may use everything above
};

}  // namespace brenvale
