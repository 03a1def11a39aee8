// Opens a link with the desktop's link handler (xdg-open). Only absolute http, https and
// mailto links are opened; anything else, such as a relative path, a file: link or a
// custom scheme that would start some other program, is refused with a debug log line.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/system/ProcessLauncher.hpp"

namespace brenvale {

class DebugLog;

class LinkOpener {
 public:
  // The log must outlive the opener; launch starts the handler (ProcessLauncher in the app).
  LinkOpener(DebugLog& log, LaunchFn launch);

  // UI thread. True when the link was handed to xdg-open as its one argument.
  bool open(const std::string& url);

  // True for an absolute http or https link with a host, or a mailto link, with no spaces
  // or control characters; the scheme's letters in any case.
  static bool is_openable(std::string_view url);

 private:
  DebugLog& log_;
  LaunchFn launch_;
};

}  // namespace brenvale
