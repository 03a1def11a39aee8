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
#include "app/shell/CommandLine.hpp"
#include "app/shell/Folders.hpp"
#include "app/shell/LaunchOptions.hpp"
#include "app/shell/MakeCommand.hpp"
#include "app/shell/ServeCommand.hpp"
#include "app/shell/Settings.hpp"
#include "app/shell/SettingsFlags.hpp"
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

// A window or driver command line: its options, bound on its parser, and what they give.
struct Launch {
  Launch(std::string name, const std::string& about, LaunchOptions::Command command)
      : program(std::move(name)), cli(about, program), options(cli, command), flags(cli) {}

  std::string program;  // "brenvale", "brenvale drive": the start of each fault's line
  CLI::App cli;
  LaunchOptions options;
  SettingsFlags flags;
  SettingsLoad settings;
  Folders folders;
};

// Every fault that stops the start is one line on standard error, and exit code 2.
int refuse(const Launch& l, const std::string& fault, bool in_arguments) {
  std::cerr << l.program << ": " << fault;
  if (in_arguments) std::cerr << " (brenvale --help lists the options)";
  std::cerr << "\n";
  return 2;
}

// Reads args into l: the settings, the options and the folders. The exit code when the start
// ends here (the help was asked for, or a fault), else none.
std::optional<int> prepare(Launch& l, const std::vector<std::string>& args) {
  CommandLine::Parse parsed = CommandLine::parse(l.cli, args);
  if (parsed.outcome == CommandLine::Outcome::Help) {
    std::cout << l.cli.help();
    return 0;
  }
  if (parsed.outcome == CommandLine::Outcome::Fault) return refuse(l, parsed.fault, true);
  const Environment env = Environment::from_process();
  l.settings = l.flags.load(env);
  for (const auto& w : l.settings.warnings) std::cerr << w << "\n";
  if (!l.settings.error.empty()) return refuse(l, l.settings.error, l.settings.error_in_arguments);
  if (Result<void> read = l.options.read(); !read) return refuse(l, read.error(), true);
  std::string& assets_dir = l.options.assets_dir;
  if (Result<void> found = App::find_folders(l.settings.settings, env, l.folders, assets_dir);
      !found)
    return refuse(l, found.error(), false);
  EngineOptions& engine = l.options.engine;
  engine.data_dir = l.folders.data_dir().string();
  engine.cache_dir = l.folders.cache_dir().string();
  engine.memory_mb = l.options.memory_mb.value_or(SystemInfo::memory_mb());
  return std::nullopt;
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
  if (Result<void> started = server->start(); !started) {
    engine.log().error("asset server: " + started.error());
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

int run(Launch& l, AppServices::Mode mode, Host& host) {
  Engine engine(l.options.engine);
  auto server = App::set_up(engine, l.settings.settings, l.folders, l.options.assets_dir, mode);
  // A script starts in the editor, unless it asked to watch the loading screen.
  if (mode == AppServices::Mode::Headless && !l.options.from_launch && !App::reach_editor(engine)) {
    std::cerr << "brenvale drive: the editor did not load\n";
    return 1;
  }
  return host.run(engine);
}

int drive(const std::vector<std::string>& args) {
  Launch l("brenvale drive", "Runs SCRIPT, a JSON array of steps, headless, and prints JSON lines.",
           LaunchOptions::Command::Drive);
  if (auto code = prepare(l, args)) return *code;
  const std::string& name = l.options.script;
  std::string text;
  if (!read_script(name, text)) {
    std::cerr << "brenvale drive: cannot read " << name << "\n";
    return 2;
  }
  Result<nlohmann::json> script = HeadlessDriver::parse(text);
  if (!script) {
    std::cerr << "brenvale drive: " << name << ": " << script.error() << "\n";
    return 2;
  }
  HeadlessDriver driver(*script, std::cout, std::cerr, l.options.wait_seconds);
  return run(l, AppServices::Mode::Headless, driver);
}

// The other commands, after the window's own options in `brenvale --help`.
constexpr const char* kOtherCommands =
    "Other commands:\n"
    "  brenvale drive SCRIPT|- [OPTIONS]                        run a script headless\n"
    "  brenvale serve DIR [--host H] [--port P]                 serve the sample content\n"
    "  brenvale make TEXT -o FILE.png|.jpg [DESIGN] [SETTINGS]  make a logo, no window\n"
    "  brenvale make --batch FILE.csv -o FOLDER [DESIGN]        one logo per row\n"
    "Each lists its options with --help (brenvale drive --help, ...).";

int window(const std::vector<std::string>& args) {
  Launch l("brenvale", "Brenvale logo studio: opens the window.", LaunchOptions::Command::Window);
  l.cli.footer(kOtherCommands);
  if (auto code = prepare(l, args)) return *code;
  EngineOptions& engine = l.options.engine;
  engine.width = 450;
  engine.height = 800;
  WindowHost host(engine.width, engine.height);
  if (Result<void> opened = host.open(); !opened) {
    std::cerr << "brenvale: no display to open a window on (" << opened.error()
              << "); run it headless instead: brenvale drive SCRIPT (see README.md)\n";
    return 1;
  }
  return run(l, AppServices::Mode::Window, host);
}

}  // namespace

Result<void> App::find_folders(const Settings& settings, const Environment& env, Folders& folders,
                               std::string& assets_dir) {
  FoldersResult found = Folders::resolve(env, {settings.data_dir, settings.pictures_dir});
  if (!found) return Failure{found.error()};
  if (Result<void> made = found->create_data_dir(); !made) return made;
  folders = *found;
  if (!assets_dir.empty()) {
    if (AssetLocator::holds_assets(assets_dir)) return {};
    return Failure{"no assets in " + assets_dir +
                   " (--assets-dir): it needs builtin/, server/ and fonts/"};
  }
  PathResult located = AssetLocator::find(AssetLocator::running_executable(), env);
  if (!located) return Failure{located.error()};
  assets_dir = located->string();
  return {};
}

std::unique_ptr<AssetServer> App::set_up(Engine& engine, Settings& settings, const Folders& folders,
                                         const std::string& assets_dir, AppServices::Mode mode,
                                         int first, Remote remote) {
  engine.log().open_file(folders.log_file().string());
  std::unique_ptr<AssetServer> server;
  if (remote == Remote::Fetched) {
    server = start_embedded_server(settings, folders, assets_dir, engine);
  } else {
    // Empty addresses: the screens fetch nothing.
    settings.assets_url.clear();
    settings.notification_url.clear();
    settings.promotion_url.clear();
  }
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
  // Each command reads its own words, the settings flags among them.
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
  if (*serve) return ServeCommand::run(serve->remaining());
  return window(cli.remaining());
}

}  // namespace brenvale
