// The application: reads the command line, builds the engine with the app's screens and
// services, and hands it to the window host or the headless driver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/AppServices.hpp"
#include "app/shell/Environment.hpp"
#include "app/shell/Settings.hpp"
#include "platform/core/Result.hpp"
#include "screens/LoadScenemANAGER.hpp"

namespace brenvale {

class AssetServer;
class Engine;
class Folders;
struct Settings;

class App {
 public:
  // The whole program; returns the exit code.
  // NOLINTNEXTLINE(bugprone-exception-escape): one left uncaught is a bug; terminate shows it
  static int main(const std::vector<std::string>& args);
  // Sets an engine up as the app runs it: the log file in the data folder, the embedded asset
  // server when the settings leave the asset host to it (filling their addresses), the
  // services and the screens. The server returned, if any, must outlive the engine's frames.
  // The window, the driver and the benchmarks all build their editor through here; it starts
  // on the loading screen, which loads the editor in the background (see reach_editor), or on
  // first (`make` starts on the editor: a loading screen could change its resolution).
  // With Remote::None nothing is fetched: no server, no catalog, promotion or notification
  // document (`make` of a logo without a catalog emblem).
  enum class Remote { Fetched, None };
  static std::unique_ptr<AssetServer> set_up(Engine& engine, Settings& settings,
                                             const Folders& folders, const std::string& assets_dir,
                                             AppServices::Mode mode, int first = kLoadingScreen,
                                             Remote remote = Remote::Fetched);
  // The app's screens by build index: it starts on the loading screen, which loads the editor.
  static constexpr int kLoadingScreen = 0;
  static constexpr int kEditorScreen = LoadScenemANAGER::kEditorScreen;
  // Registers the app's screens (their pictures under assets_dir) and loads `first`: the
  // editor at once, as tests of the editor want it, or the loading screen, as the app starts.
  // The advert units, the rate prompt's store link and the promotion document's address come
  // from the settings.
  static void install_screens(Engine& engine, const std::string& assets_dir,
                              const Settings& settings = {}, int first = kEditorScreen);
  // Runs frames until the loading screen has handed over to the editor (at most kStartFrames);
  // false if it has not.
  static constexpr int kStartFrames = 600;
  static bool reach_editor(Engine& engine);
  // The folders the settings name or the XDG rules give (the data folder made when missing)
  // and the assets folder (the one named, else found beside the binary), or the fault. Every
  // command that runs the editor starts here.
  static Result<void> find_folders(const Settings& settings, const Environment& env,
                                   Folders& folders, std::string& assets_dir);
};

}  // namespace brenvale
