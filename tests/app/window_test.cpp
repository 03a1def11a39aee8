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

TEST(Window, OpensUnderXvfbAndShowsTheScreen) {
  if (!on_path("Xvfb") || !on_path("xwininfo") || !on_path("import")) {
    GTEST_SKIP() << "Xvfb, xwininfo or import is missing";
  }
  TempDir dir;
  std::string shot = dir.file("window.png");
  // Waits for the window by name (up to 30 s, sanitizer builds start slowly), shoots it,
  // then ends the app.
  std::string script = "HOME=" + dir.path().string() + " XDG_CONFIG_HOME=" + dir.file("config") +
                       " " + BRENVALE_BINARY + " --data-dir " + dir.file("data") +
                       " --pictures-dir " + dir.file("pictures") +
                       " & app=$!; wid=; for i in $(seq 1 300); do "
                       "wid=$(xwininfo -root -tree | awk '/\"Brenvale\"/{print $1; exit}'); "
                       "[ -n \"$wid\" ] && break; sleep 0.1; done; sleep 1; "
                       "[ -n \"$wid\" ] && import -window \"$wid\" " +
                       shot + "; kill $app; wait $app; echo done";
  // Through a file, to keep the quoting plain.
  std::ofstream(dir.file("run.sh")) << script << "\n";
  std::string out =
      run("xvfb-run -a -s '-screen 0 900x1000x24' bash " + dir.file("run.sh") + " 2>&1");
  std::ifstream f(shot, std::ios::binary);
  ASSERT_TRUE(f) << out;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  auto png = ImageCodec::decode(bytes);
  ASSERT_TRUE(png.texture) << png.error;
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

}  // namespace
}  // namespace brenvale
