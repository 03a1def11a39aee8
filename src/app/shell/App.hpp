// The application: reads the command line, builds the engine with the app's screens and
// services, and hands it to the window host or the headless driver.
#pragma once

#include <string>
#include <vector>

namespace brenvale {

class Engine;

class App {
 public:
  // The whole program; returns the exit code.
  static int main(const std::vector<std::string>& args);
  // Registers the app's screens (their pictures under assets_dir) and loads the first one.
  static void install_screens(Engine& engine, const std::string& assets_dir);
  static std::string usage();
};

}  // namespace brenvale
