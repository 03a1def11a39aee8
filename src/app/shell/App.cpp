// Command-line dispatch and the engine's set-up: settings, folders, the embedded asset
// server, the services and the screens.
#include "app/shell/App.hpp"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include "ads/AdsManager.hpp"
#include "app/design/LoadingScreen.hpp"
#include "app/design/SystemLayer.hpp"
#include "app/design/editor/EditorScreen.hpp"
#include "app/shell/AppServices.hpp"
#include "app/shell/AssetLocator.hpp"
#include "app/shell/Folders.hpp"
#include "app/shell/MakeCommand.hpp"
#include "app/shell/Settings.hpp"
#include "catalog/AssetManager.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/host/HeadlessDriver.hpp"
#include "platform/host/WindowHost.hpp"
#include "platform/services/system/SystemInfo.hpp"
#include "remote/Adsfetsher.hpp"
#include "remote/NotificationManager.hpp"
#include "server/AssetServer.hpp"

namespace brenvale {

namespace {

// What the command line asks for beyond the settings.
struct Launch {
  SettingsLoad settings;
  Folders folders;
  EngineOptions engine;
  std::string assets_dir;    // from --assets-dir, else found by AssetLocator
  std::string script;        // drive only
  bool from_launch = false;  // drive only: the script starts on the loading screen
  double wait_seconds = HeadlessDriver::kDefaultWaitSeconds;  // drive only: a wait's real time
  std::optional<int> memory_mb;  // the device's memory, instead of the machine's
  std::string error;
  bool error_in_arguments = false;  // a flag is wrong: the line points at --help
};

bool take_value(const std::vector<std::string>& a, std::size_t& i, std::string& out,
                std::string& error) {
  if (i + 1 >= a.size()) {
    error = a[i] + " needs a value";
    return false;
  }
  out = a[++i];
  return true;
}

bool take_pixels(const std::vector<std::string>& a, std::size_t& i, int& out, std::string& error) {
  std::string v;
  if (!take_value(a, i, v, error)) return false;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end || n <= 0 || n > 16384) {
    error = a[i - 1] + " needs a whole number of pixels, not \"" + v + "\"";
    return false;
  }
  out = static_cast<int>(n);
  return true;
}

bool take_megabytes(const std::vector<std::string>& a, std::size_t& i, int& out,
                    std::string& error) {
  std::string v;
  if (!take_value(a, i, v, error)) return false;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end || n <= 0 || n > 1 << 24) {
    error = a[i - 1] + " needs a whole number of megabytes, not \"" + v + "\"";
    return false;
  }
  out = static_cast<int>(n);
  return true;
}

bool take_seconds(const std::vector<std::string>& a, std::size_t& i, double& out,
                  std::string& error) {
  std::string v;
  if (!take_value(a, i, v, error)) return false;
  char* end = nullptr;
  double s = std::strtod(v.c_str(), &end);
  // Written so that NaN fails too.
  if (v.empty() || *end || !(s >= 0 && s <= HeadlessDriver::kMaxWaitSeconds)) {
    error = a[i - 1] + " needs a number of seconds from 0 to " +
            std::to_string(static_cast<int>(HeadlessDriver::kMaxWaitSeconds)) + ", not \"" + v +
            "\"";
    return false;
  }
  out = s;
  return true;
}

// The arguments that are not settings: screen size, locale, assets folder, the script.
void parse_rest(Launch& l, bool wants_script) {
  const auto& a = l.settings.rest;
  for (std::size_t i = 0; i < a.size() && l.error.empty(); ++i) {
    if (a[i] == "--width") {
      take_pixels(a, i, l.engine.width, l.error);
    } else if (a[i] == "--height") {
      take_pixels(a, i, l.engine.height, l.error);
    } else if (a[i] == "--locale") {
      take_value(a, i, l.engine.locale, l.error);
    } else if (a[i] == "--assets-dir") {
      take_value(a, i, l.assets_dir, l.error);
    } else if (a[i] == "--memory-mb") {
      int mb = 0;
      if (take_megabytes(a, i, mb, l.error)) l.memory_mb = mb;
    } else if (wants_script && a[i] == "--from-launch") {
      l.from_launch = true;
    } else if (wants_script && a[i] == "--wait-seconds") {
      take_seconds(a, i, l.wait_seconds, l.error);
    } else if (wants_script && l.script.empty() && (a[i] == "-" || a[i].rfind("--", 0) != 0)) {
      l.script = a[i];
    } else {
      l.error = "unknown option " + a[i];
    }
  }
  if (wants_script && l.error.empty() && l.script.empty()) l.error = "no script given";
  l.error_in_arguments = !l.error.empty();
}

Launch prepare(const std::vector<std::string>& args, bool wants_script) {
  Launch l;
  Environment env = Environment::from_process();
  l.settings = Settings::load(args, env);
  for (const auto& w : l.settings.warnings) std::cerr << w << "\n";
  if (!l.settings.error.empty()) {
    l.error = l.settings.error;
    l.error_in_arguments = l.settings.error_in_arguments;
    return l;
  }
  parse_rest(l, wants_script);
  if (!l.error.empty()) return l;
  l.error = App::find_folders(l.settings.settings, env, l.folders, l.assets_dir);
  l.engine.data_dir = l.folders.data_dir().string();
  l.engine.cache_dir = l.folders.cache_dir().string();
  l.engine.memory_mb = l.memory_mb.value_or(SystemInfo::memory_mb());
  return l;
}

bool read_script(const std::string& name, std::string& text) {
  std::ostringstream ss;
  if (name == "-") {
    ss << std::cin.rdbuf();
  } else {
    std::ifstream f(name);
    if (!f) return false;
    ss << f.rdbuf();
  }
  text = ss.str();
  return true;
}

// The embedded asset server, when the settings leave the asset host to it.
std::unique_ptr<AssetServer> start_embedded_server(Settings& s, const Folders& folders,
                                                   const std::string& assets_dir, Engine& engine) {
  if (!s.needs_embedded_server()) {
    // A host of the settings' own: the addresses left empty are derived from it as well.
    s.fill_addresses(s.asset_host);
    return nullptr;
  }
  // Its access lines go to a file of their own, not into the app's debug log.
  struct AccessFile {
    std::mutex mutex;
    std::ofstream out;
  };
  auto access = std::make_shared<AccessFile>();
  access->out.open(folders.data_dir() / "asset-server.log", std::ios::app);
  auto server = std::make_unique<AssetServer>(std::filesystem::path(assets_dir) / "server",
                                              "127.0.0.1", 0, [access](const std::string& line) {
                                                std::lock_guard lock(access->mutex);
                                                access->out << line << "\n" << std::flush;
                                              });
  std::string error = server->start();
  if (!error.empty()) {
    engine.log().error("asset server: " + error);
    return nullptr;
  }
  s.fill_addresses(server->address());
  return server;
}

AdsManager::Units ad_units(const Settings& s) {
  return {s.ad_unit_centre_banner, s.ad_unit_bottom_banner, s.ad_unit_interstitial,
          s.ad_unit_rewarded};
}

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Every fault that stops the start is one line on standard error, and exit code 2.
int refuse(const std::string& command, const Launch& l) {
  std::cerr << command << ": " << l.error;
  if (l.error_in_arguments) std::cerr << " (brenvale --help lists the options)";
  std::cerr << "\n";
  return 2;
}

int run(Launch& l, AppServices::Mode mode, Host& host) {
  Engine engine(l.engine);
  auto server = App::set_up(engine, l.settings.settings, l.folders, l.assets_dir, mode);
  // A script starts in the editor, unless it asked to watch the loading screen.
  if (mode == AppServices::Mode::Headless && !l.from_launch && !App::reach_editor(engine)) {
    std::cerr << "brenvale drive: the editor did not load\n";
    return 1;
  }
  return host.run(engine);
}

int drive(const std::vector<std::string>& args) {
  Launch l = prepare(args, true);
  if (!l.error.empty()) return refuse("brenvale drive", l);
  std::string text, error;
  nlohmann::json script;
  if (!read_script(l.script, text)) {
    std::cerr << "brenvale drive: cannot read " << l.script << "\n";
    return 2;
  }
  if (!HeadlessDriver::parse(text, script, error)) {
    std::cerr << "brenvale drive: " << l.script << ": " << error << "\n";
    return 2;
  }
  HeadlessDriver driver(std::move(script), std::cout, std::cerr, l.wait_seconds);
  return run(l, AppServices::Mode::Headless, driver);
}

int window(const std::vector<std::string>& args) {
  Launch l = prepare(args, false);
  if (!l.error.empty()) return refuse("brenvale", l);
  l.engine.width = 450;
  l.engine.height = 800;
  WindowHost host(l.engine.width, l.engine.height);
  std::string error;
  if (!host.open(error)) {
    std::cerr << "brenvale: no display to open a window on (" << error
              << "); run it headless instead: brenvale drive SCRIPT (see README.md)\n";
    return 1;
  }
  return run(l, AppServices::Mode::Window, host);
}

}  // namespace

std::string App::usage() {
  return "usage: brenvale [SETTINGS] [--assets-dir DIR] [--memory-mb MB]   open the window\n"
         "       brenvale drive SCRIPT|- [SETTINGS] [--width W] [--height H] [--locale L]\n"
         "                      [--assets-dir DIR] [--memory-mb MB] [--from-launch]\n"
         "                      [--wait-seconds S]\n"
         "       brenvale serve DIR [--host H] [--port P]                 serve the sample "
         "content\n"
         "       brenvale make TEXT -o FILE.png|.jpg [DESIGN] [SETTINGS]  make a logo, no window\n"
         "       brenvale make --batch FILE.csv -o FOLDER [DESIGN]        one logo per row\n"
         "                      (brenvale make --help lists the design's options)\n"
         "--memory-mb MB stands for the device's memory (below 2000 the resolution is halved);\n"
         "--from-launch starts the script on the loading screen instead of in the editor;\n"
         "--wait-seconds S is the real time a wait or settle step may take (default 30).\n" +
         Settings::usage();
}

std::string App::find_folders(const Settings& settings, const Environment& env, Folders& folders,
                              std::string& assets_dir) {
  auto found = Folders::resolve(env, {settings.data_dir, settings.pictures_dir});
  if (found.error.empty()) found.error = found.folders.create_data_dir();
  if (!found.error.empty()) return found.error;
  folders = found.folders;
  if (!assets_dir.empty()) {
    if (AssetLocator::holds_assets(assets_dir)) return {};
    return "no assets in " + assets_dir + " (--assets-dir): it needs builtin/ and server/";
  }
  PathResult located = AssetLocator::find(AssetLocator::running_executable(), env);
  assets_dir = located.path.string();
  return located.error;
}

std::unique_ptr<AssetServer> App::set_up(Engine& engine, Settings& settings, const Folders& folders,
                                         const std::string& assets_dir, AppServices::Mode mode,
                                         int first) {
  engine.log().open_file(folders.log_file().string());
  auto server = start_embedded_server(settings, folders, assets_dir, engine);
  std::function<double()> host_seconds = steady_seconds;
  if (mode == AppServices::Mode::Headless) {
    // The driver's clock: fixed steps that go on while the app is paused.
    host_seconds = [&engine] { return engine.clock().frame() * Clock::kDefaultStep; };
  }
  AppServices::install(engine, settings, folders, mode, host_seconds);
  install_screens(engine, assets_dir, settings, first);
  return server;
}

void App::install_screens(Engine& engine, const std::string& assets_dir, const Settings& settings,
                          int first) {
  engine.register_screen(kLoadingScreen, "loading", [&engine, assets_dir](Node& root) {
    LoadingScreen::build(root, engine, assets_dir);
  });
  engine.register_screen(
      kEditorScreen, "editor",
      [&engine, assets_dir, units = ad_units(settings), store = settings.store_link,
       host = settings.asset_host, catalog = settings.assets_url,
       notifications = settings.notification_url, promotion = settings.promotion_url](Node& root) {
        EditorScreen::build(root, engine, assets_dir, store);
        auto* assets = root.find("Editor/Catalog")->get_component<AssetManager>();
        assets->asset_host = host;
        assets->AssetsUrl = catalog;
        root.find("Editor")
            ->create_child("Notifications")
            .add_component<NotificationManager>()
            .NotifCenterUrl = notifications;
        root.find("Editor/Promotion")->get_component<Adsfetsher>()->jsonurl = promotion;
        // The advert controller keeps itself across loads; the app-open unit is its service's.
        root.create_child("AdsManager").add_component<AdsManager>().units = units;
      });
  engine.load_screen(first);
  SystemLayer::build(engine);
}

bool App::reach_editor(Engine& engine) {
  for (int i = 0; i < kStartFrames && engine.screen_index() != kEditorScreen; ++i) engine.frame();
  return engine.screen_index() == kEditorScreen;
}

// NOLINTNEXTLINE(bugprone-exception-escape): one left uncaught is a bug; terminate shows it
int App::main(const std::vector<std::string>& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usage();
    return 0;
  }
  // Each command reads its own arguments: the settings flags first, then its options.
  CLI::App cli{"Brenvale logo studio", "brenvale"};
  cli.set_help_flag();
  cli.prefix_command();
  CLI::App* make = cli.add_subcommand("make", "make a logo with no window")->prefix_command();
  CLI::App* driver = cli.add_subcommand("drive", "run a script headless")->prefix_command();
  CLI::App* serve = cli.add_subcommand("serve", "serve the sample content")->prefix_command();
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::ParseError& e) {
    std::cerr << "brenvale: " << e.what() << " (brenvale --help lists the options)\n";
    return 2;
  }
  if (*make) return MakeCommand::run(make->remaining());
  if (*driver) return drive(driver->remaining());
  if (*serve) return AssetServer::run_command(serve->remaining());
  return window(cli.remaining());
}

}  // namespace brenvale
