// Runs the real binary's headless driver on scripts and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/media/ImageCodec.hpp"

namespace {

struct RunResult {
  int status = -1;
  std::string out;
};

RunResult drive(const std::string& script, const std::string& extra = "") {
  auto dir =
      std::filesystem::temp_directory_path() /
      ("brenvale-drive-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::create_directories(dir);
  auto file = dir / "script.json";
  std::ofstream(file) << script;
  // Its own home and config folders, so no settings of the machine's user reach the run.
  std::string cmd = "HOME=" + dir.string() + " XDG_CONFIG_HOME=" + (dir / "config").string() + " " +
                    BRENVALE_BINARY + " drive " + file.string() + " --data-dir " +
                    (dir / "data").string() + " --pictures-dir " + (dir / "pictures").string() +
                    " " + extra + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  r.status = p ? pclose(p) : -1;
  return r;
}

std::vector<nlohmann::json> json_lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  return lines;
}

TEST(Driver, TapsSlidesDumpsAndTakesAScreenshot) {
  auto shot = std::filesystem::temp_directory_path() / "brenvale-driver-shot.png";
  auto r = drive(R"([{"frames": 2}, {"tap": "Editor/TopBar/Next"}, {"seconds": 0.6},
                     {"tap": "Editor/Styling/WarpHeader"}, {"frames": 15},
                     {"slide": "Editor/Styling/WarpDrop/Warp/Width/Slider", "value": 1.5},
                     {"dump": "Editor/Styling/WarpDrop/Warp/Width/Slider"}, {"dump": "/", "depth": 1},
                     {"screenshot": ")" +
                     shot.string() + R"("}])",
                 "--width 540 --height 960");
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = json_lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  const auto& slider = lines[0]["dump"]["components"][0];
  EXPECT_EQ(slider["type"], "Slider");
  EXPECT_NEAR(slider["value"].get<double>(), 1.5, 0.01);
  EXPECT_EQ(lines[1]["dump"]["children"][0]["name"], "Editor");
  std::ifstream f(shot, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  auto png = brenvale::ImageCodec::decode(bytes);
  ASSERT_TRUE(png.texture) << png.error;
  EXPECT_EQ(png.texture->width(), 540);
  EXPECT_EQ(png.texture->height(), 960);
}

TEST(Driver, TappingAPresetShowsBentVerticesInTheDump) {
  auto r = drive(R"([{"frames": 2}, {"tap": "Editor/TopBar/Next"}, {"seconds": 0.6},
                     {"tap": "Editor/Styling/LayoutHeader"}, {"seconds": 0.3},
                     {"tap": "Editor/Styling/LayoutDrop/Presets/Scroll/Pack1/Blaze"},
                     {"frames": 2}, {"dump": "Editor/Box/TextHolder/Text"}])");
  ASSERT_EQ(r.status, 0) << r.out;
  auto dump = json_lines(r.out).at(0)["dump"];
  const nlohmann::json* label = nullptr;
  const nlohmann::json* warp = nullptr;
  for (const auto& c : dump["components"]) {
    if (c["type"] == "RichTextLabel") label = &c;
    if (c["type"] == "WarpTextExample") warp = &c;
  }
  ASSERT_TRUE(label && warp) << dump.dump();
  EXPECT_EQ((*warp)["CurveScale"], 14.0);
  EXPECT_EQ((*warp)["VertexCurve"].size(), 3u);
  // Bent: the first corners of the letters stand at different heights.
  std::set<long> heights;
  const auto& info = (*label)["text_info"];
  for (const auto& ch : info["characters"]) {
    if (!ch["visible"]) continue;
    const auto& v =
        info["meshes"][ch["material_index"].get<int>()]["vertices"][ch["vertex_index"].get<int>()];
    heights.insert(std::lround(v[1].get<double>()));
  }
  EXPECT_GT(heights.size(), 3u) << info.dump();
}

TEST(Driver, StepNamingAMissingNodeStopsTheRun) {
  auto r = drive(R"([{"frames": 1}, {"tap": "Editor/NoSuchButton"}, {"dump": "/"}])");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("step 2 (tap): no node at path \"Editor/NoSuchButton\""), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("\"dump\""), std::string::npos);
}

TEST(Driver, MalformedScriptsAreRefusedWithTheFault) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"[{\"frames\": 1}", "not valid JSON"},
      {"{\"frames\": 1}", "must be a JSON array"},
      {"[{\"frames\": 1}, {\"jump\": 3}]", "step 2: not a known step"},
      {"[{\"frames\": \"many\"}]", "step 1 (frames): \"frames\" must be a whole number"},
      {"[{\"drag\": {\"from\": [1], \"to\": [2, 2]}}]", "\"from\" must be [x, y]"},
      // The colour drop-down starts closed, at zero height.
      {"[{\"tap\": \"Editor/Styling/ColourDrop/Colours/Swatch1\"}]",
       "step 1 (tap): the node at \"Editor/Styling/ColourDrop/Colours/Swatch1\" has no area"},
      {"[{\"tap\": \"Editor/TopBar/Next\"}, {\"seconds\": 0.6}, "
       "{\"tap\": \"Editor/Styling/WarpHeader\"}, {\"seconds\": 0.3}, "
       "{\"slide\": \"Editor/Styling/WarpDrop/Warp/Width/Slider\", \"value\": 1e9}]",
       "step 5 (slide): \"value\" must be a number from "},
  };
  for (const auto& c : cases) {
    auto r = drive(c.script);
    EXPECT_NE(r.status, 0) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
  }
}

TEST(Driver, AScriptNestedTooDeepIsRefusedNotACrash) {
  for (const std::string inner : {"", "{\"frames\": 1}"}) {
    auto r =
        drive("[{\"x\": " + std::string(100000, '[') + inner + std::string(100000, ']') + "}]");
    EXPECT_EQ(WEXITSTATUS(r.status), 2) << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("the script is nested deeper than 256 levels"), std::string::npos)
        << r.out.substr(0, 200);
  }
}

// A script starts in the editor, the loading screen done; --from-launch starts it on the
// loading screen, whose bar then gives way to the editor; --memory-mb stands for the device's.
TEST(Driver, AScriptStartsInTheEditorOrOnTheLoadingScreenWhenAsked) {
  auto editor = drive(R"([{"dump": "Editor/TopBar/Next", "depth": 0}])");
  ASSERT_EQ(editor.status, 0) << editor.out;
  auto launch = drive(R"([{"dump": "Loading/Bar", "depth": 0}, {"seconds": 1},
                          {"dump": "Editor/TopBar/Next", "depth": 0}])",
                      "--from-launch --memory-mb 1999 --width 1081 --height 1921");
  ASSERT_EQ(launch.status, 0) << launch.out;
  auto lines = json_lines(launch.out);
  ASSERT_EQ(lines.size(), 2u) << launch.out;
  EXPECT_EQ(lines[0]["dump"]["components"][1]["type"], "LoadingBar") << lines[0].dump();
  // Half of 1081 x 1921, cut to whole pixels: the next button lies inside 540 x 960.
  auto screen = lines[1]["dump"]["rect"]["screen"];
  EXPECT_LE(screen[0].get<double>() + screen[2].get<double>(), 540.0) << screen;
  EXPECT_LE(screen[1].get<double>() + screen[3].get<double>(), 960.0) << screen;
}

}  // namespace
