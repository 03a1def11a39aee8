// The command line as a person meets it (what `brenvale --help` prints), and the engine as
// the app sets it up, which the benchmarks share.
#include "app/shell/App.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/Folders.hpp"
#include "app/shell/Settings.hpp"
#include "app/shell/SettingsFields.hpp"
#include "catalog/AssetManager.hpp"
#include "platform/core/WallClock.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/host/HeadlessDriver.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "platform/services/system/ScreenCapture.hpp"
#include "platform/services/system/ShareSheet.hpp"
#include "remote/NotificationManager.hpp"
#include "server/AssetServer.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

// Tests the program from outside and from inside. The command line tests start the real binary
// through a shell: run() returns its output and errors as one text and ignores the exit code,
// while run_stderr() keeps the code and the error lines and drops standard output. The AppStart
// fixture gives such a process its own home, settings and folders. The AppSetUp fixture instead
// builds the app within the test process with App::set_up, steps it frame by frame and looks into
// its nodes, services and preferences.
std::string run(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(BRENVALE_BINARY) + " " + args + " 2>&1").c_str(), "r");
  std::array<char, 4096> buf{};
  while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
  if (p) pclose(p);
  return out;
}

struct Outcome {
  // Stays -1 unless the command ended with a normal exit, so it cannot be mistaken for a real exit
  // code.
  int code = -1;
  std::vector<std::string> errors;  // the lines on standard error
};

// The binary with a shell prefix (variables to set or unset) and arguments; stdout is dropped.
Outcome run_stderr(const std::string& prefix, const std::string& args) {
  Outcome o;
  // The order of the redirections matters: standard error is first pointed at the pipe, then
  // standard output alone is sent away. The other way round both would be lost. Input comes from
  // /dev/null, so the program cannot sit waiting for a key.
  const std::string command =
      prefix + " " + BRENVALE_BINARY + " " + args + " 2>&1 >/dev/null </dev/null";
  FILE* p = popen(command.c_str(), "r");
  std::array<char, 4096> buf{};
  std::string all;
  while (p && fgets(buf.data(), buf.size(), p)) all += buf.data();
  const int status = p ? pclose(p) : -1;
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(all);
  // getline adds no empty line after the last newline, so one printed message gives exactly one
  // entry and silence gives none.
  for (std::string line; std::getline(in, line);) o.errors.push_back(line);
  return o;
}

std::string lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
  // hence the cast to unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A home of its own with a one-frame script, and both folders named on the command line.
class AppStart : public ::testing::Test {
 protected:
  // Both variables point into the temporary folder, so the settings of whoever runs the tests are
  // not picked up.
  std::string env() const {
    return "HOME=" + dir_.file("home") + " XDG_CONFIG_HOME=" + dir_.file("config");
  }
  std::string folders() const {
    return " --data-dir " + dir_.file("data") + " --pictures-dir " + dir_.file("pictures");
  }
  std::string drive() const {
    return "drive " + dir_.write("script.json", R"([{"frames": 1}])").string() + folders();
  }
  TempDir dir_;
};

TEST_F(AppStart, EveryFaultOfTheSettingsFileIsOneLineAndCode2) {
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a program
  // that did not look at the file type first would hang this test.
  const std::string fifo = dir_.file("fifo.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(dir_ / "data");
  int made = 0;
  // Each text gets a file of its own, bad1.json, bad2.json and so on, since all of them must exist
  // together when the loop below starts.
  auto file = [&](const std::string& text) {
    return dir_.write("bad" + std::to_string(++made) + ".json", text).string();
  };
  const std::string not_regular = "is not a regular file (a pipe or a device)";
  // The unfinished text {"AdsFill": and its trailing space are 12 characters, so the parser meets
  // the end at column 13. The file of spaces is 2 << 20 = 2097152 bytes, twice the limit.
  // StoreLink with -1e999 reports the number overflow, not a wrong type, because parsing comes
  // before the fields are looked at.
  struct Case {
    std::string file;
    std::string fault;
  } cases[] = {
      {file(R"({"AdsFill": 1e999})"), "not valid JSON: number overflow parsing '1e999'"},
      {file(R"({"AdsFullScreenSeconds": -1e999})"),
       "not valid JSON: number overflow parsing '-1e999'"},
      {file(R"({"StoreLink": -1e999})"), "not valid JSON: number overflow parsing '-1e999'"},
      {file("{\n  \"AdsFill\": 2\n}"), "line 2: \"AdsFill\" must be a number from 0 to 1"},
      {file("{\"AdsFill\": "),
       "line 1, column 13: not valid JSON: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {file(std::string(2 << 20, ' ')),
       "is larger than 1048576 bytes; a settings file is a few lines"},
      {fifo, not_regular},
      {"/dev/zero", not_regular},
      {dir_.file("data"), "is a folder, not a file"},
      {dir_.file("missing.json"), "no such file"},
  };
  // The same faults are tried with the drive command and with the window app; the messages differ
  // only in the program name at the front.
  for (const auto& [command, program] :
       {std::pair{drive(), "brenvale drive"}, std::pair{folders(), "brenvale"}}) {
    for (const auto& one : cases) {
      // The parentheses build a std::string first; program is a plain character pointer and could
      // not be added to a literal.
      SCOPED_TRACE(program + (" " + one.file));
      Outcome o = run_stderr(env(), command + " --settings " + one.file);
      EXPECT_EQ(o.code, 2);
      EXPECT_THAT(o.errors, ::testing::ElementsAre(std::string(program) +
                                                   ": settings: " + one.file + ": " + one.fault));
    }
  }
}

TEST_F(AppStart, AFaultyDefaultSettingsFileStopsTheWindowAppToo) {
  // This is the default place under the XDG_CONFIG_HOME that env() sets, so the file is found
  // without a --settings option.
  const auto settings = dir_.write("config/brenvale/settings.json", R"({"AdsFill": -1e999})");
  Outcome o = run_stderr(env(), folders());
  EXPECT_EQ(o.code, 2);
  EXPECT_THAT(o.errors,
              ::testing::ElementsAre("brenvale: settings: " + settings.string() +
                                     ": not valid JSON: number overflow parsing '-1e999'"));
}

TEST_F(AppStart, ABadFlagIsOneLinePointingAtHelp) {
  // The long width has 20 digits and exceeds even an unsigned 64-bit integer. nan is tried because
  // every ordered comparison with it is false, so a check that only asks for "below 0 or above
  // 3600" would let it through. 3601 is the first whole number past the limit.
  struct Case {
    std::string args;
    std::string line;
  } cases[] = {
      {drive() + " --ads-fill 2",
       "brenvale drive: settings: --ads-fill must be a number from 0 to 1 (got \"2\")"},
      {drive() + " --width 1e20",
       "brenvale drive: --width needs a whole number of pixels, not "
       "\"1e20\""},
      {drive() + " --width 99999999999999999999",
       "brenvale drive: --width needs a whole number of pixels, not \"99999999999999999999\""},
      {drive() + " --wait-seconds nan",
       "brenvale drive: --wait-seconds needs a number of seconds from 0 to 3600, not \"nan\""},
      {drive() + " --wait-seconds 3601",
       "brenvale drive: --wait-seconds needs a number of seconds from 0 to 3600, not \"3601\""},
      {drive() + " --frobnicate", "brenvale drive: unknown option --frobnicate"},
      {"drive" + folders(), "brenvale drive: no script given"},
  };
  for (const auto& one : cases) {
    Outcome o = run_stderr(env(), one.args);
    EXPECT_EQ(o.code, 2) << one.args;
    EXPECT_THAT(o.errors,
                ::testing::ElementsAre(one.line + " (brenvale --help lists the options)"));
  }
}

TEST_F(AppStart, WithoutHomeBothFoldersGivenItStartsWithAHint) {
  // env -u removes the variables altogether, which is not the same as setting them to nothing. The
  // hint is looked for among the lines, so other messages may stand beside it.
  Outcome o = run_stderr("env -u HOME -u XDG_CONFIG_HOME", drive());
  EXPECT_EQ(o.code, 0);
  EXPECT_THAT(o.errors, ::testing::Contains(
                            "settings: no settings file read: HOME is not set (needed because "
                            "XDG_CONFIG_HOME is not); name one with --settings FILE"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data"));
}

TEST_F(AppStart, ADamagedPreferencesFileIsLoggedAndKeptAside) {
  // An SQLite file begins with a fixed text header, so a page full of the letter g cannot be
  // opened as a database.
  const auto prefs = dir_.write("data/preferences.sqlite", std::string(4096, 'g'));
  Outcome o = run_stderr(env(), drive());
  EXPECT_EQ(o.code, 0) << ::testing::PrintToString(o.errors);
  const std::string log = TempDir::read_text(dir_ / "data" / Folders::kLogFileName);
  EXPECT_THAT(log, ::testing::HasSubstr("preferences file " + prefs.string() + " is damaged ("))
      << log;
  // The end of the new name is not known here, so files are found by their prefix. Only a copy
  // that still holds the original 4096 bytes counts, and there must be exactly one.
  int aside = 0;
  for (const std::string& name : TempDir::entries(dir_ / "data"))
    if (name.starts_with("preferences.sqlite.damaged-"))
      aside += TempDir::read_text(dir_ / "data" / name) == std::string(4096, 'g');
  EXPECT_EQ(aside, 1);
}

TEST(App, HelpHasOneSettingsHeaderBeforeTheSettings) {
  const std::string help = run("--help");
  int headers = 0;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);)
    if (lower(line).rfind("settings", 0) == 0) ++headers;
  EXPECT_EQ(headers, 1) << help;
  // A missing header makes find return npos, the largest value, so this check fails then as well.
  EXPECT_LT(help.find("Settings ("), help.find("--asset-host")) << help;
}

// Each command's help is written from its options: every one is listed, the settings too.
TEST(App, EachCommandsHelpListsEveryOption) {
  std::vector<std::string> settings;
  // Taken from the table of fields, so a setting added there is expected in the help without a
  // change here.
  for (const SettingsFields::Field& field : SettingsFields::all())
    settings.push_back(std::string(field.flag) + " " + std::string(field.value_name));
  settings.push_back("--settings FILE");
  struct Case {
    std::string args;
    std::vector<std::string> options;
  } cases[] = {
      {"--help", {"--locale L", "--assets-dir DIR", "--memory-mb MB", "brenvale drive SCRIPT"}},
      {"-h", {"--locale L", "--assets-dir DIR", "--memory-mb MB"}},
      {"drive --help",
       {"SCRIPT", "--width W", "--height H", "--locale L", "--assets-dir DIR", "--memory-mb MB",
        "--from-launch", "--wait-seconds S"}},
      {"make --help", {"--batch", "--emblem", "--outline-width", "--no-fit", "--type"}},
      {"serve --help", {"DIR", "--host H", "--port P"}},
  };
  for (Case& one : cases) {
    // The serve command is the exception: its help is not expected to list the app's settings.
    if (!one.args.starts_with("serve"))
      one.options.insert(one.options.end(), settings.begin(), settings.end());
    // Two runs are needed, as run_stderr() drops the help text and run() drops the exit code.
    Outcome o = run_stderr("", one.args);
    EXPECT_EQ(o.code, 0) << one.args;
    const std::string help = run(one.args);
    for (const std::string& option : one.options)
      EXPECT_THAT(help, ::testing::HasSubstr(option)) << one.args;
  }
}

// The app set up headless as main() sets it up, on a temporary data folder.
class AppSetUp : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(folders.create_data_dir(), ""); }
  // App::set_up with the settings as the test left them; the embedded server, if it started one.
  std::unique_ptr<AssetServer> set_up() {
    // set_up also writes to settings: the tests read the addresses it filled in afterwards.
    // Callers keep the returned server in a local variable so that it goes on serving until the
    // test ends.
    return App::set_up(engine, settings, folders, BRENVALE_SOURCE_DIR "/assets",
                       AppServices::Mode::Headless);
  }

  // The editor's share button, carried until the chooser shows the captured picture.
  void share_to_the_chooser() {
    engine.find("Editor/Workspace")->get_component<Uimanager>()->share();
    engine.frame();
    // The capture finishes outside the frame loop, so it is waited for here; the two frames after
    // it let the chooser appear.
    engine.service<ScreenCapture>()->wait_idle();
    frames(2);
  }
  void save_to_the_album() {
    engine.find("Editor/Workspace")->get_component<Uimanager>()->save();
    engine.frame();
    engine.service<GallerySaver>()->wait_idle();
    frames(2);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Runs a driver script on the engine; its output, or the failure it stopped on.
  std::string drive(const std::string& steps) {
    std::ostringstream out, err;
    HeadlessDriver driver(nlohmann::json::parse(steps), out, err);
    EXPECT_EQ(driver.run(engine), 0) << err.str();
    return out.str() + err.str();
  }
  ShareSheet& sheet() { return *engine.service<ShareSheet>(); }
  Preferences& prefs() { return *engine.service<Preferences>(); }

  // Declared first because folders and engine take their paths from it, and so destroyed last,
  // after the engine that uses the folder.
  TempDir dir;
  Folders folders{dir / "data", dir / "pictures"};
  Settings settings;
  Engine engine{EngineOptions{.width = 540, .height = 960, .data_dir = (dir / "data").string()}};
};

TEST_F(AppSetUp, SetUpBuildsTheEditorWithItsEmblemAndServices) {
  auto server = set_up();
  ASSERT_TRUE(App::reach_editor(engine));
  engine.frame();
  ASSERT_NE(server, nullptr);  // nothing in the settings: the embedded server serves
  EXPECT_NE(settings.asset_host, "");
  Node* logo = engine.find("Editor/Box/Logo");
  ASSERT_NE(logo, nullptr);
  TexturePtr emblem = logo->get_component<RawImageView>()->texture();
  ASSERT_NE(emblem, nullptr);
  EXPECT_GT(emblem->width(), 0);
}

TEST_F(AppSetUp, TheEditorSchedulesTheNotificationsOfTheSettingsAddress) {
  auto server = set_up();
  using namespace std::chrono;
  // Put in after set_up, so that it takes the place of the app's own clock, and before the editor
  // is reached. With the date held at 1 January 2026, the sample's times in 2027 stay ahead on
  // whatever day the test runs.
  engine.provide(std::make_shared<WallClock>([] { return sys_days{year{2026} / 1 / 1}; }, "UTC"));
  ASSERT_TRUE(App::reach_editor(engine));
  auto* manager = engine.find("Editor/Notifications")->get_component<NotificationManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->NotifCenterUrl,
            "http://" + settings.asset_host + Settings::kNotificationsPath);
  engine.frame();
  // Waits in real time for the download, at least 20000 * 0.5 ms = 10 seconds before giving up,
  // and stops as soon as the manager has no task left.
  for (int i = 0; i < 20000 && manager->task_count() > 0; ++i) {
    std::this_thread::sleep_for(microseconds(500));
    engine.frame();
  }
  EXPECT_EQ(manager->colec.NOTIFS.size(), 3u);
  // The character before PM is a narrow no-break space; an ordinary space would not match. The
  // formatted time serves as both key and value of the stored preference.
  const std::string first = "1/15/27, 6:30:00\u202FPM";  // the sample's "2027-01-15 06:30 PM"
  EXPECT_EQ(engine.service<Preferences>()->get_string(first), first);
}

TEST_F(AppSetUp, AGivenAssetHostGivesTheCatalogItsAddressToo) {
  settings.asset_host = "127.0.0.1:9";
  auto server = set_up();
  EXPECT_EQ(server, nullptr);
  EXPECT_EQ(settings.assets_url, "127.0.0.1:9/catalog.json");
  EXPECT_EQ(settings.notification_url, "http://127.0.0.1:9/notifications.json");
  ASSERT_TRUE(App::reach_editor(engine));
  auto* catalog = engine.find_component<AssetManager>(true);
  ASSERT_NE(catalog, nullptr);
  EXPECT_EQ(catalog->AssetsUrl, "127.0.0.1:9/catalog.json");
}

// The driver shows the chooser as the window does, and a script picks the target; nothing
// answers for it.
TEST_F(AppSetUp, TheDriverShowsTheShareChooserAndTheScriptChoosesTheTarget) {
  auto server = set_up();
  ASSERT_TRUE(App::reach_editor(engine));
  share_to_the_chooser();
  // Fatal, as the next line reads the pending request. Its file name is taken now because
  // answering clears the request.
  ASSERT_NE(sheet().pending(), nullptr) << "the share was answered without the chooser";
  const std::string file = std::filesystem::path(sheet().pending()->files.at(0)).filename();
  std::string out = drive(R"([{"dump": "System/Chooser/Share/Sheet/Summary"},
                              {"tap": "System/Chooser/Share/Sheet/Cancel"}, {"frames": 2}])");
  EXPECT_NE(out.find(file), std::string::npos) << out;
  EXPECT_EQ(sheet().pending(), nullptr);
  ASSERT_EQ(sheet().requests().size(), 1u);
  EXPECT_EQ(sheet().requests()[0].choice, ShareChoice::Cancel);
  EXPECT_TRUE(sheet().requests()[0].answered);
  EXPECT_TRUE(TempDir::entries(dir / "data" / "TempCashe").empty()) << "not cleared when answered";
  EXPECT_FALSE(engine.find("System/Chooser/Share")->live());
}

// Only a save started in this run makes a share a save: shares before it leave "path", the
// rate counter and the saved feedback alone.
TEST_F(AppSetUp, ASharesWithNoSaveAreNotSavesAndAShareAfterASaveIsReported) {
  auto server = set_up();
  ASSERT_TRUE(App::reach_editor(engine));
  Node& overlay = *engine.find("Editor/SavingOverlay");
  // Two rounds, so that a share made after an earlier share is covered too. The overlay is checked
  // 1.5 seconds after the answer, when saved feedback would show, and the 300 frames let things
  // settle before the next round.
  for (int share = 0; share < 2; ++share) {
    share_to_the_chooser();
    drive(R"([{"tap": "System/Chooser/Share/Sheet/Cancel"}, {"seconds": 1.5}])");
    EXPECT_FALSE(overlay.live()) << "share " << share << " showed the saved feedback";
    frames(300);
  }
  // "null" and 0 are the fallbacks passed in, so these checks hold when neither key has been
  // written.
  EXPECT_EQ(prefs().get_string("path", "null"), "null");
  EXPECT_EQ(prefs().get_int("rate", 0), 0);
  EXPECT_FALSE(engine.log().contains("ratecount : 0"));

  save_to_the_album();
  frames(300);
  EXPECT_EQ(prefs().get_string("path", "null"),
            (dir / "pictures" / "A Brenvale" / "Logo.jpg").string());
  share_to_the_chooser();
  ASSERT_NE(sheet().pending(), nullptr);
  // After a save, "path" no longer names the album's Logo.jpg but the file being shared.
  EXPECT_EQ(prefs().get_string("path", "null"), sheet().pending()->files.at(0));
}

}  // namespace
}  // namespace brenvale
