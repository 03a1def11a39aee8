// The application: reads the command line, builds the engine with the app's screens and
// services, and hands it to the window host or the headless driver.
#pragma once

#include <string>
#include <vector>

#include "app/shell/Settings.hpp"

namespace brenvale {

class Engine;

class App {
 public:
  // The whole program; returns the exit code.
  static int main(const std::vector<std::string>& args);
  // Registers the app's screens (their pictures under assets_dir) and loads the first one;
  // the advert units come from the settings.
  static void install_screens(Engine& engine, const std::string& assets_dir,
                              const Settings& settings = {});
  // The sample content and built-in pictures that ship with the source.
  static std::string default_assets_dir();
  static std::string usage();
};

}  // namespace brenvale
