// Puts a picture or text on the desktop's clipboard through the desktop's own helper:
// wl-copy on Wayland, xclip on X11 (WAYLAND_DISPLAY first, then DISPLAY). The helper reads
// the content from memory on its standard input and stays in the background owning the
// clipboard, until another program takes it; the content is its own, so nothing the app
// deletes afterwards can take it away. One content type a copy: both helpers offer one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brenvale {

class DebugLog;
class ProcessLauncher;

struct ClipboardContent {
  std::string mime_type;  // "image/png", or DesktopClipboard::kText
  std::string bytes;
};

// The displays a helper can reach; an empty one is not there.
struct ClipboardDisplays {
  std::string wayland;
  std::string x11;
  // WAYLAND_DISPLAY and DISPLAY.
  static ClipboardDisplays from_environment();
};

class DesktopClipboard {
 public:
  static constexpr const char* kText = "text/plain;charset=utf-8";

  // The launcher and the log must outlive the clipboard.
  DesktopClipboard(ProcessLauncher& launcher, DebugLog& log,
                   ClipboardDisplays displays = ClipboardDisplays::from_environment());

  // The helper and its arguments for content of a type; empty with no display. xclip is
  // told its display; wl-copy finds it in this process's environment.
  static std::vector<std::string> helper_command(const ClipboardDisplays& displays,
                                                 const std::string& mime_type);

  // UI thread. done, on the UI thread (ProcessLauncher::poll), hears true once the helper
  // has read all of the content and owns the clipboard, false (with a debug log line saying
  // why) when there is no display, no helper, or the helper failed.
  void copy(ClipboardContent content, const std::function<void(bool copied)>& done);

 private:
  ProcessLauncher& launcher_;
  DebugLog& log_;
  ClipboardDisplays displays_;
};

}  // namespace brenvale
