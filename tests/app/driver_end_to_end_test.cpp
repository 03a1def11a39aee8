// Runs the real binary's headless driver on scripts and reads what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/services/media/ImageCodec.hpp"
#include "support/ServedSite.hpp"
#include "support/TempDir.hpp"

namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string log_file;  // the run's brenvale.log
};

RunResult drive(const std::string& script, const std::string& extra = "") {
  // A fresh folder of its own (no album, preferences or design of an earlier run), removed
  // when the run is read.
  brenvale::TempDir temp;
  const std::filesystem::path& dir = temp.path();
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
  r.log_file = brenvale::TempDir::read_text(dir / "data" / "brenvale.log");
  return r;
}

std::vector<nlohmann::json> json_lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  return lines;
}

TEST(Driver, TapsSlidesDumpsAndTakesAScreenshot) {
  brenvale::TempDir temp;
  auto shot = temp / "shot.png";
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
  ASSERT_TRUE(png) << png.error();
  EXPECT_EQ((*png)->width(), 540);
  EXPECT_EQ((*png)->height(), 960);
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
  auto r = drive(R"([{"frames": 1}, {"tap": "Editor/NoSuchButton"}, {"dump": "/"}])",
                 "--wait-seconds 0.5");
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

// Scripts that wait as a person would: for a node to show, for background work to end.

const std::string kCategories = "Editor/LogoPanel/Categories/Scroll/Content/";

const nlohmann::json* component(const nlohmann::json& dump, const std::string& type) {
  for (const auto& c : dump["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// The catalog's answer is held until the app has asked for it, so its category button comes
// only once real time has passed; the wait bridges it, and a settle the button's icon.
TEST(DriverWaits, AScriptWaitsForACategoryButtonFromARealServer) {
  brenvale::test_support::ServedSite site;
  site.write("catalog.json", R"({"assets": [{"Name": "Dragons", "Number": 1, "locked": false}]})");
  site.write_png("quenmar/Dragons/icon.png", brenvale::Texture(24, 24));
  site.hold("/catalog.json");
  RunResult r;
  std::thread run([&] {
    r = drive(R"([{"wait": ")" + kCategories + R"(Dragons"}, {"settle": true},
                  {"dump": ")" +
                  kCategories + R"(Dragons"}])",
              "--asset-host " + site.address());
  });
  bool asked = false;
  for (int i = 0; i < 2000 && !(asked = site.has_held("/catalog.json")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  site.release("/catalog.json");
  run.join();
  ASSERT_TRUE(asked) << r.out;
  ASSERT_EQ(r.status, 0) << r.out;
  auto dump = json_lines(r.out).at(0)["dump"];
  EXPECT_EQ(dump["live"], true);
  const nlohmann::json* icon = component(dump, "RawImageView");
  ASSERT_TRUE(icon) << dump.dump();
  EXPECT_EQ((*icon)["texture"], nlohmann::json::array({24, 24})) << dump.dump();
}

// A catalog whose Name holds a byte that is not UTF-8 does not read, and the line that says
// so quotes the byte: the log step and the log file give it as U+FFFD.
TEST(DriverWaits, ALogLineWithBytesThatAreNotUtf8IsPrintedValid) {
  brenvale::test_support::ServedSite site;
  site.write("catalog.json", "{\"assets\": [{\"Name\": \"Fire\xFF\", \"Number\": 1}]}");
  auto r = drive(R"([{"settle": true}, {"log": true}])", "--asset-host " + site.address());
  ASSERT_EQ(r.status, 0) << r.out;
  const auto lines = json_lines(r.out);
  std::vector<std::string> quoting;
  for (const auto& line : lines.at(0)["log"]) {
    const std::string text = line["text"].get<std::string>();
    if (text.find("Fire") != std::string::npos) quoting.push_back(text);
  }
  ASSERT_FALSE(quoting.empty()) << r.out;
  for (const auto& text : quoting) EXPECT_NE(text.find("Fire\uFFFD"), std::string::npos) << text;
  const std::string& written = r.log_file;
  EXPECT_NE(written.find("Fire\uFFFD"), std::string::npos) << written;
  EXPECT_EQ(written.find('\xFF'), std::string::npos);
}

// SAVE as a person sees it: the feedback, then the rate prompt of a first save, then the
// gallery, which lists the picture (with an empty album it says that nothing is saved).
TEST(DriverWaits, ASettleAfterASaveFindsThePictureInTheAlbum) {
  auto r = drive(R"([{"frames": 2}, {"tap": "Editor/TopBar/Next"}, {"seconds": 0.6},
                     {"tap": "Editor/TopBar/Next"}, {"seconds": 0.6}, {"tap": "Editor/Finish/Save"},
                     {"wait": "Editor/SavingOverlay/Card/Label", "text": "SAVING..."},
                     {"settle": true},
                     {"wait": "Editor/SavingOverlay/Card/Label", "text": "SAVED TO YOUR GALLERY"},
                     {"wait": "Editor/RatePanel/Card/Close"}, {"tap": "Editor/RatePanel/Card/Close"},
                     {"key": "back"}, {"seconds": 0.6},
                     {"tap": "Editor/LogoPanel/MyCreations"},
                     {"wait": "Editor/Gallery/Tiles/Scroll/Content/Tile1"},
                     {"dump": "Editor/NothingSaved"}])",
                 "--width 540 --height 960 --wait-seconds 10");
  ASSERT_EQ(r.status, 0) << r.out;
  auto lines = json_lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  EXPECT_EQ(lines[0]["dump"]["live"], false) << lines[0].dump();
}

TEST(DriverWaits, AWaitThatRunsOutStopsTheRunNamingTheNodeAndWhatItLacks) {
  struct Case {
    const char* step;
    const char* message;
  } cases[] = {
      {R"({"wait": "Editor/NoSuchPanel"})",
       "step 2 (wait): no node at path \"Editor/NoSuchPanel\" after waiting 0.5 s"},
      {R"({"wait": "Editor/NothingSaved"})",
       "step 2 (wait): the node at \"Editor/NothingSaved\" is still hidden (it or a parent is "
       "inactive) after waiting 0.5 s"},
      {R"({"wait": "Editor/TopBar/Next/Label", "text": "GO"})",
       "step 2 (wait): the node at \"Editor/TopBar/Next/Label\" does not read \"GO\" after "
       "waiting 0.5 s (it reads \"NEXT\")"},
      {R"({"tap": "Editor/NoSuchButton"})",
       "step 2 (tap): no node at path \"Editor/NoSuchButton\" after waiting 0.5 s"},
  };
  for (const auto& c : cases) {
    auto r = drive(std::string(R"([{"frames": 1}, )") + c.step + R"(, {"dump": "/"}])",
                   "--wait-seconds 0.5");
    EXPECT_EQ(WEXITSTATUS(r.status), 2) << c.step;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.step << "\n" << r.out;
    EXPECT_EQ(r.out.find("\"dump\""), std::string::npos) << c.step;
  }
}

// A catalog whose answer never comes: a settle never comes either, and says what is still
// under way.
TEST(DriverWaits, ASettleThatRunsOutSaysWhatIsStillUnderWay) {
  brenvale::test_support::ServedSite site;
  site.write("catalog.json", "{\"assets\": []}");
  site.hold("/catalog.json");
  auto r = drive(R"([{"settle": true}, {"dump": "/"}])",
                 "--asset-host " + site.address() + " --wait-seconds 0.5");
  EXPECT_EQ(WEXITSTATUS(r.status), 2);
  EXPECT_NE(r.out.find("step 1 (settle): background work still under way after waiting 0.5 s: "
                       "transfers: "),
            std::string::npos)
      << r.out;
}

}  // namespace
