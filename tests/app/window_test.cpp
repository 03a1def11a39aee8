// Opens the real window under a virtual X server and takes a screenshot of it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/services/media/ImageCodec.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

bool on_path(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 512> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  if (p) pclose(p);
  return out;
}

// Starts the app with extra arguments under a virtual X server, waits for the window by name
// (up to 30 s, sanitizer builds start slowly), shoots it into shot after a second, then ends
// the app; returns what the run printed.
std::string open_and_shoot(const TempDir& dir, const std::string& extra, const std::string& shot) {
  std::string script = "HOME=" + dir.path().string() + " XDG_CONFIG_HOME=" + dir.file("config") +
                       " " + BRENVALE_BINARY + " --data-dir " + dir.file("data") +
                       " --pictures-dir " + dir.file("pictures") + " " + extra +
                       " & app=$!; wid=; for i in $(seq 1 300); do "
                       "wid=$(xwininfo -root -tree | awk '/\"Brenvale\"/{print $1; exit}'); "
                       "[ -n \"$wid\" ] && break; sleep 0.1; done; sleep 1; "
                       "[ -n \"$wid\" ] && import -window \"$wid\" " +
                       shot + "; kill $app; wait $app; echo done";
  // Through a file, to keep the quoting plain.
  std::ofstream(dir.file("run.sh")) << script << "\n";
  return run("xvfb-run -a -s '-screen 0 900x1000x24' bash " + dir.file("run.sh") + " 2>&1");
}

DecodedImage decode_shot(const std::string& shot) {
  std::ifstream f(shot, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  return ImageCodec::decode(bytes);
}

bool has_window_tools() {
  return on_path("Xvfb") && on_path("xwininfo") && on_path("import");
}

TEST(Window, OpensUnderXvfbAndShowsTheScreen) {
  if (!has_window_tools()) {
    GTEST_SKIP() << "Xvfb, xwininfo or import is missing";
  }
  TempDir dir;
  std::string shot = dir.file("window.png");
  std::string out = open_and_shoot(dir, "", shot);
  auto png = decode_shot(shot);
  ASSERT_TRUE(png.texture) << png.error << out;
  EXPECT_EQ(png.texture->width(), 450);
  EXPECT_EQ(png.texture->height(), 800);
  // A drawn screen, not an empty window: several distinct colours down the middle.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 800; y += 20) {
    Color32 c = png.texture->pixel(225, y);
    colours.insert(c.r << 16 | c.g << 8 | c.b);
  }
  EXPECT_GT(colours.size(), 5u);
}

// A machine with little memory asks for half the resolution, full screen and 30 Hz: the
// window draws the smaller picture scaled up, stays a window of its size, and says so once.
TEST(Window, ALowMemoryStartStaysAWindowAndSaysSo) {
  if (!has_window_tools()) {
    GTEST_SKIP() << "Xvfb, xwininfo or import is missing";
  }
  TempDir dir;
  std::string shot = dir.file("window.png");
  std::string out = open_and_shoot(dir, "--memory-mb 1024", shot);
  auto png = decode_shot(shot);
  ASSERT_TRUE(png.texture) << png.error << out;
  EXPECT_EQ(png.texture->width(), 450);
  EXPECT_EQ(png.texture->height(), 800);
  const std::string log = TempDir::read_text(dir / "data" / "brenvale.log");
  const std::string line = "window: drawing at 225 x 400, 30 frames a second; full screen declined";
  const std::size_t at = log.find(line);
  EXPECT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
}

}  // namespace
}  // namespace brenvale
