// The desktop clipboard: which helper for which display, the failures a person would meet,
// and the real xclip under a virtual X server of the test's own, read back as a paste would.
#include "platform/services/system/DesktopClipboard.hpp"

#include <gtest/gtest.h>

#include "platform/core/DebugLog.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/ProcessLauncher.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "support/TempDir.hpp"
#include "support/VirtualDisplay.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test_support::VirtualDisplay;

TEST(DesktopClipboard, WaylandFirstThenX11AndNoneWithoutADisplay) {
  struct Case {
    ClipboardDisplays displays;
    std::string mime;
    std::vector<std::string> command;
  };
  const Case cases[] = {
      {{"wayland-0", ":1"}, "image/png", {"wl-copy", "--type", "image/png"}},
      {{"", ":1"},
       "image/png",
       {"xclip", "-selection", "clipboard", "-t", "image/png", "-display", ":1"}},
      {{"", ":1"},
       DesktopClipboard::kText,
       {"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-display", ":1"}},
      {{"wayland-0", ""}, DesktopClipboard::kText, {"wl-copy", "--type", DesktopClipboard::kText}},
      {{"", ""}, "image/png", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DesktopClipboard::helper_command(c.displays, c.mime), c.command)
        << c.displays.wayland << " " << c.displays.x11;
}

// Each failure is one clear log line and a "not copied" answer, never a hang.
TEST(DesktopClipboard, NoDisplayNoHelperOrAFailingHelperIsALogLineAndNotCopied) {
  struct Case {
    ClipboardDisplays displays;
    std::string path;  // PATH for the helper's lookup
    std::string line;
  };
  TempDir dir;
  const std::string empty_path = dir.path().string();
  const Case cases[] = {
      {{"", ""}, "", "no display to copy to (neither WAYLAND_DISPLAY nor DISPLAY is set)"},
      {{"", ":1"},
       empty_path,
       "could not start xclip: No such file or directory (is xclip installed?)"},
  };
  for (const auto& c : cases) {
    DebugLog log;
    ProcessLauncher launcher;
    DesktopClipboard clipboard(launcher, log, c.displays);
    std::optional<bool> copied;
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    if (!c.path.empty()) ::setenv("PATH", c.path.c_str(), 1);
    clipboard.copy({"image/png", "bytes"}, [&](bool ok) { copied = ok; });
    ::setenv("PATH", saved_path.c_str(), 1);
    launcher.wait_all();
    EXPECT_EQ(copied, false) << c.line;
    EXPECT_TRUE(log.contains("share: cannot copy to the clipboard: " + c.line))
        << (log.size() ? log.lines().back().text : "no log line");
  }
}

TEST(DesktopClipboard, AHelperThatCannotReachTheDisplayIsNotCopied) {
  if (!VirtualDisplay::tools_installed({"xclip"})) GTEST_SKIP() << "xclip is not installed";
  DebugLog log;
  ProcessLauncher launcher;
  // A display number no server listens on.
  DesktopClipboard clipboard(launcher, log, {"", ":987"});
  std::optional<bool> copied;
  clipboard.copy({"image/png", "bytes"}, [&](bool ok) { copied = ok; });
  EXPECT_FALSE(copied.has_value()) << "answered before the helper ended";
  launcher.wait_all();
  EXPECT_EQ(copied, false);
  EXPECT_TRUE(log.contains("share: cannot copy to the clipboard: xclip ended with status 1"));
}

std::string png_bytes() {
  Texture t(5, 4, PixelFormat::RGB24);
  for (int x = 0; x < 5; ++x) t.set_pixel(x, 1, {static_cast<std::uint8_t>(40 * x), 90, 200, 255});
  auto encoded = ImageCodec::encode_png(t);
  return {encoded->begin(), encoded->end()};
}

// The whole share: a picture captured into a temporary folder, copied with the real xclip;
// the share's answer deletes the picture, and a paste afterwards still gives it, byte for byte.
TEST(DesktopClipboard, ASharedPictureIsOnTheClipboardAfterTheSharesCleanUpDeletedIt) {
  if (!VirtualDisplay::tools_installed({"Xvfb", "xclip"}))
    GTEST_SKIP() << "Xvfb or xclip is not installed";
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  TempDir dir;
  DebugLog log;
  UiQueue ui;
  ProcessLauncher launcher;
  DesktopClipboard clipboard(launcher, log, {"", display.name()});
  ShareSheet sheet(ui, log,
                   {.clipboard =
                        [&](ClipboardContent content, std::function<void(bool)> done) {
                          clipboard.copy(std::move(content), done);
                        },
                    .handoff_dir = dir / "Shared"});
  const std::string picture = png_bytes();
  fs::path file = dir.write("TempCashe/logo_02-05-09_03-02-24.png", picture);
  std::optional<ShareResult> outcome;
  sheet.share({"Logo made with :   \b link",
               {file.string()},
               [&](ShareResult r, std::string) {
                 outcome = r;
                 fs::remove_all(dir / "TempCashe");  // the share's clean-up
               },
               true});
  sheet.choose(ShareChoice::Clipboard);
  launcher.wait_all();
  ui.run_pending();
  ASSERT_EQ(outcome, ShareResult::Shared) << (log.size() ? log.lines().back().text : "");
  ASSERT_FALSE(fs::exists(file));
  std::string pasted = test_support::output_of(
      "xclip -o -selection clipboard -t image/png -display " + display.name());
  EXPECT_EQ(pasted.size(), picture.size());
  EXPECT_TRUE(pasted == picture) << "the clipboard holds something else";
}

}  // namespace
}  // namespace brenvale
