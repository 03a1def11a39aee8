// Command-line dispatch and the engine's set-up.
#include "app/App.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/DemoScreen.hpp"
#include "platform/host/HeadlessDriver.hpp"
#include "platform/host/WindowHost.hpp"
#include "platform/scene/Engine.hpp"

namespace brenvale {

namespace {

// Turns the arguments into options, then runs either a script without a window or the app in one.
// Both paths parse options the same way, build the engine from them and install the screens before
// handing the engine over. Problems with the arguments or the script end with code 2 before an
// engine is built, and a missing display with code 1; otherwise the driver or the host decides the
// code.
struct Options {
  EngineOptions engine;
  bool width_given = false;
  std::string script;
  std::string error;
};

// Accepts 1 to 16384 and moves `i` onto the value, so the caller's loop steps past it. For
// "--width 1280" with `i` at 1, `out` becomes 1280 and `i` becomes 2. "640x" fails because `end`
// stops at the x; an empty value parses as 0 and fails the range.
bool take_int(const std::vector<std::string>& a, std::size_t& i, int& out, std::string& error) {
  if (i + 1 >= a.size()) {
    error = a[i] + " needs a value";
    return false;
  }
  char* end = nullptr;
  long v = std::strtol(a[i + 1].c_str(), &end, 10);
  if (*end || v <= 0 || v > 16384) {
    error = a[i] + " needs a whole number of pixels, not \"" + a[i + 1] + "\"";
    return false;
  }
  out = static_cast<int>(v);
  ++i;
  return true;
}

// Takes the next argument as it stands, even one that begins with "--".
bool take_text(const std::vector<std::string>& a, std::size_t& i, std::string& out,
               std::string& error) {
  if (i + 1 >= a.size()) {
    error = a[i] + " needs a value";
    return false;
  }
  out = a[++i];
  return true;
}

// The helpers' results are ignored because a filled `error` ends the loop, so the first fault is
// the one reported. `first` skips the "drive" word when there is one.
Options parse(const std::vector<std::string>& args, std::size_t first) {
  Options o;
  for (std::size_t i = first; i < args.size() && o.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--width") {
      take_int(args, i, o.engine.width, o.error);
    } else if (a == "--height") {
      take_int(args, i, o.engine.height, o.error);
    } else if (a == "--data-dir") {
      take_text(args, i, o.engine.data_dir, o.error);
    } else if (a == "--locale") {
      // The first argument without a leading "--" becomes the script, and a lone "-" means
      // standard input. A second one is reported as an unknown option.
      take_text(args, i, o.engine.locale, o.error);
    } else if (o.script.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
      o.script = a;
    } else {
      o.error = "unknown option " + a;
    }
  }
  return o;
}

// Returns false only when a named file cannot be opened, leaving `text` untouched; an empty input
// succeeds with an empty text.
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

int drive(const std::vector<std::string>& args) {
  Options o = parse(args, 1);
  if (!o.error.empty() || o.script.empty()) {
    std::cerr << "brenvale drive: " << (o.error.empty() ? "no script given" : o.error) << "\n"
              << App::usage();
    return 2;
  }
  std::string text, error;
  nlohmann::json script;
  if (!read_script(o.script, text)) {
    std::cerr << "brenvale drive: cannot read " << o.script << "\n";
    return 2;
  }
  if (!HeadlessDriver::parse(text, script, error)) {
    std::cerr << "brenvale drive: " << o.script << ": " << error << "\n";
    return 2;
  }
  Engine engine(o.engine);
  App::install_screens(engine);
  HeadlessDriver driver(std::move(script), std::cout, std::cerr);
  return driver.run(engine);
}

// The display is opened before the engine is built, so a machine without one gets its message
// without loading any screen.
int window(const std::vector<std::string>& args) {
  Options o = parse(args, 0);
  if (!o.error.empty()) {
    std::cerr << "brenvale: " << o.error << "\n" << App::usage();
    return 2;
  }
  WindowHost host;
  std::string error;
  if (!host.open(error)) {
    std::cerr << "brenvale: no display to open a window on (" << error
              << "); run it headless instead: brenvale drive SCRIPT (see README.md)\n";
    return 1;
  }
  Engine engine(o.engine);
  engine.log().set_echo(true);
  App::install_screens(engine);
  return host.run(engine);
}

}  // namespace

std::string App::usage() {
  return "usage: brenvale [--width W --height H] [--data-dir DIR] [--locale L]\n"
         "       brenvale drive SCRIPT|- [--width W] [--height H] [--data-dir DIR] [--locale L]\n";
}

void App::install_screens(Engine& engine) {
  engine.register_screen(0, "demo", DemoScreen::build);
  engine.load_screen(0);
}

// `args` starts after the program name, and both words count only in first place: "--width 640
// --help" is refused as an unknown option.
int App::main(const std::vector<std::string>& args) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usage();
    return 0;
  }
  if (!args.empty() && args[0] == "drive") return drive(args);
  return window(args);
}

}  // namespace brenvale
