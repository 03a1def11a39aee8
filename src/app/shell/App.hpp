// The application: reads the command line, builds the engine with the app's screens and
// services, and hands it to the window host or the headless driver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/AppServices.hpp"
#include "app/shell/Settings.hpp"

namespace brenvale {

class AssetServer;
class Engine;
class Folders;
struct Settings;

class App {
 public:
  // The whole program; returns the exit code.
  static int main(const std::vector<std::string>& args);
  // Sets an engine up as the app runs it: the log file in the data folder, the embedded asset
  // server when the settings leave the asset host to it (filling their addresses), the
  // services and the screens. The server returned, if any, must outlive the engine's frames.
  // The window, the driver and the benchmarks all build their editor through here.
  static std::unique_ptr<AssetServer> set_up(Engine& engine, Settings& settings,
                                             const Folders& folders, const std::string& assets_dir,
                                             AppServices::Mode mode);
  // Registers the app's screens (their pictures under assets_dir) and loads the first one;
  // the advert units and the rate prompt's store link come from the settings.
  static void install_screens(Engine& engine, const std::string& assets_dir,
                              const Settings& settings = {});
  static std::string usage();
  // The folders the settings name or the XDG rules give (the data folder made when missing)
  // and the assets folder (the one named, else found beside the binary); the fault, empty on
  // success. Every command that runs the editor starts here.
  static std::string find_folders(const Settings& settings, const Environment& env,
                                  Folders& folders, std::string& assets_dir);
};

}  // namespace brenvale
