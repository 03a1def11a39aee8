// The options of the window and of the headless driver beyond the settings: the screen's size
// and locale, the assets folder, the memory the app sees, and for the driver its script,
// --from-launch and --wait-seconds. Bound on the command's CLI11 parser; read() checks their
// values in the command's own words once the command line is parsed.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Result.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/host/HeadlessDriver.hpp"

namespace CLI {
class App;
}  // namespace CLI

namespace brenvale {

class LaunchOptions {
 public:
  enum class Command { Window, Drive };

  // Adds the command's options to cli, which must outlive this.
  LaunchOptions(CLI::App& cli, Command command);

  // After cli has parsed: the options' values into the fields below, or the fault, one line
  // ("--width needs a whole number of pixels, not "1e20"").
  Result<void> read();

  EngineOptions engine;      // width, height and locale
  std::string assets_dir;    // from --assets-dir, else empty: found by AssetLocator
  std::string script;        // drive only: the script file, or "-"
  bool from_launch = false;  // drive only: the script starts on the loading screen
  double wait_seconds = HeadlessDriver::kDefaultWaitSeconds;  // drive only: a wait's real time
  std::optional<int> memory_mb;  // the device's memory, instead of the machine's

 private:
  Command command_;
  // The texts of the options read() checks; none when not given.
  std::optional<std::string> width_, height_, memory_, wait_;
};

}  // namespace brenvale
