// Opens the real window under a virtual X server and takes a screenshot of it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/services/data/Preferences.hpp"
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
// (up to 30 s, sanitizer builds start slowly), runs steps (shell, with the window as $wid),
// then ends the app (killed after 20 s, and said so, if it does not stop); returns what the run
// printed.
std::string open_and_run(const TempDir& dir, const std::string& extra, const std::string& steps) {
  // import asks for a window to be clicked when the one named is gone: a bound keeps an app
  // that died early a failed test with its output, not a hang.
  std::string script =
      "import() { timeout 20 env import \"$@\"; }; HOME=" + dir.path().string() +
      " XDG_CONFIG_HOME=" + dir.file("config") + " " + BRENVALE_BINARY + " --data-dir " +
      dir.file("data") + " --pictures-dir " + dir.file("pictures") + " " + extra +
      " & app=$!; wid=; deadline=$((SECONDS + 30)); while [ $SECONDS -lt $deadline ]; do "
      "wid=$(xwininfo -root -tree | awk '/\"Brenvale\"/{print $1; exit}'); "
      "[ -n \"$wid\" ] && break; sleep 0.1; done; [ -n \"$wid\" ] && { " +
      steps +
      "; }; kill $app; for i in $(seq 1 200); do kill -0 $app 2>/dev/null || break; "
      "sleep 0.1; done; kill -0 $app 2>/dev/null && { echo 'the app did not stop "
      "on SIGTERM'; kill -9 $app; }; wait $app; echo done";
  // Through a file, to keep the quoting plain.
  std::ofstream(dir.file("run.sh")) << script << "\n";
  std::string out =
      run("xvfb-run -a -s '-screen 0 900x1000x24' bash " + dir.file("run.sh") + " 2>&1");
  EXPECT_EQ(out.find("the app did not stop"), std::string::npos) << out;
  return out;
}

// The window once it has drawn a screen (a shot of more than a few colours; up to 30 s, for a
// sanitizer build on a busy machine), shot into shot.
std::string open_and_shoot(const TempDir& dir, const std::string& extra, const std::string& shot) {
  return open_and_run(dir, extra,
                      "deadline=$((SECONDS + 30)); while sleep 0.5; import -window \"$wid\" " +
                          shot + "; [ \"$(/usr/bin/convert " + shot +
                          " -format %k info: 2>/dev/null || echo 0)\" -le 5 ] && "
                          "[ $SECONDS -lt $deadline ]; do :; done");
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
  ASSERT_TRUE(png) << png.error() << out;
  EXPECT_EQ((*png)->width(), 450);
  EXPECT_EQ((*png)->height(), 800);
  // A drawn screen, not an empty window: several distinct colours down the middle.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < 800; y += 20) {
    Color32 c = (*png)->pixel(225, y);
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
  ASSERT_TRUE(png) << png.error() << out;
  EXPECT_EQ((*png)->width(), 450);
  EXPECT_EQ((*png)->height(), 800);
  const std::string log = TempDir::read_text(dir / "data" / "brenvale.log");
  const std::string line = "window: drawing at 225 x 400, 30 frames a second; full screen declined";
  const std::size_t at = log.find(line);
  EXPECT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
}

// A click on MY LOGOS opens the gallery of the album; Escape, the back key, closes it.
TEST(Window, EscapeIsTheBackKeyAndClosesTheGallery) {
  if (!has_window_tools() || !on_path("xdotool")) {
    GTEST_SKIP() << "Xvfb, xwininfo, import or xdotool is missing";
  }
  TempDir dir;
  Texture blue(40, 40, PixelFormat::RGB24);
  blue.fill({0, 0, 255, 255});
  auto png = ImageCodec::encode_png(blue).value();
  dir.write("pictures/A Brenvale/Logo.png", std::string(png.begin(), png.end()));
  std::filesystem::create_directories(dir / "data");
  Preferences(dir.file("data/preferences.sqlite"))
      .set_string("path", dir.file("pictures/A Brenvale/Logo.png"));
  // MY LOGOS is at (380, 712) of the 450 x 800 window; a shot after each step. The loading
  // screen gives way to the editor when the button's orange shows there (up to 45 s: a
  // sanitizer build on a busy machine starts slowly).
  std::string out = open_and_run(dir, "",
                                 "deadline=$((SECONDS + 45)); while [ $SECONDS -lt $deadline ]; do "
                                 "import -window \"$wid\" png:- | "
                                 "/usr/bin/convert - -format '%[pixel:p{380,712}]' info: | "
                                 "grep -q 'srgb(2[0-9][0-9],1[0-9][0-9],' && break; sleep 0.1; "
                                 "done; xdotool mousemove --window \"$wid\" 380 712 click 1; "
                                 "sleep 1; import -window \"$wid\" " +
                                     dir.file("open.png") +
                                     "; xdotool key --window \"$wid\" Escape; sleep 1; "
                                     "import -window \"$wid\" " +
                                     dir.file("closed.png"));
  TexturePtr open = decode_shot(dir.file("open.png")).value_or(nullptr);
  TexturePtr closed = decode_shot(dir.file("closed.png")).value_or(nullptr);
  ASSERT_TRUE(open && closed) << out;
  // The middle of the gallery's large view: the saved logo while open, the editor after.
  Color32 shown = open->pixel(225, 215);
  EXPECT_LT(shown.r, 40) << out;
  EXPECT_GT(shown.b, 215) << out;
  Color32 after = closed->pixel(225, 215);
  EXPECT_FALSE(after.b > 215 && after.r < 40) << "the gallery is still open";
}

}  // namespace
}  // namespace brenvale
