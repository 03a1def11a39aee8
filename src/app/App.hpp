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
  // Registers the app's screens and loads the first one.
  static void install_screens(Engine& engine);
  static std::string usage();
};

}  // namespace brenvale
