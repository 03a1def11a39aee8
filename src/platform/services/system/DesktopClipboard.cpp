// The helpers' command lines, and reading their end as the copy's answer: both helpers fork
// into the background once they own the clipboard, so the started process ends with 0 only
// when the content has been read and taken.
#include "platform/services/system/DesktopClipboard.hpp"

#include <cstdlib>

#include "platform/core/DebugLog.hpp"
#include "platform/services/system/ProcessLauncher.hpp"

namespace brenvale {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// xclip names plain text by the X11 target that every X program asks for.
std::string x11_target(const std::string& mime_type) {
  return mime_type == DesktopClipboard::kText ? "UTF8_STRING" : mime_type;
}

void fail(DebugLog& log, const std::string& why, const std::function<void(bool)>& done) {
  log.error("share: cannot copy to the clipboard: " + why);
  if (done) done(false);
}

}  // namespace

ClipboardDisplays ClipboardDisplays::from_environment() {
  return {environment("WAYLAND_DISPLAY"), environment("DISPLAY")};
}

DesktopClipboard::DesktopClipboard(ProcessLauncher& launcher, DebugLog& log,
                                   ClipboardDisplays displays)
    : launcher_(launcher), log_(log), displays_(std::move(displays)) {}

std::vector<std::string> DesktopClipboard::helper_command(const ClipboardDisplays& displays,
                                                          const std::string& mime_type) {
  if (!displays.wayland.empty()) return {"wl-copy", "--type", mime_type};
  if (!displays.x11.empty())
    return {"xclip",    "-selection", "clipboard", "-t", x11_target(mime_type),
            "-display", displays.x11};
  return {};
}

void DesktopClipboard::copy(ClipboardContent content,
                            const std::function<void(bool copied)>& done) {
  // Empty input would leave the helper reading this process's own standard input.
  if (content.bytes.empty()) {
    fail(log_, "nothing to copy", done);
    return;
  }
  std::vector<std::string> command = helper_command(displays_, content.mime_type);
  if (command.empty()) {
    fail(log_, "no display to copy to (neither WAYLAND_DISPLAY nor DISPLAY is set)", done);
    return;
  }
  const std::string helper = command.front();
  LaunchOptions options{.input = std::move(content.bytes), .quiet = true};
  options.on_exit = [&log = log_, helper, done](int status) {
    if (status == 0) {
      if (done) done(true);
      return;
    }
    fail(log, helper + " ended with status " + std::to_string(status), done);
  };
  Result<void> started = launcher_.launch(command, std::move(options));
  if (!started) fail(log_, started.error() + " (is " + helper + " installed?)", done);
}

}  // namespace brenvale
