#include "app/shell/LaunchOptions.hpp"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace brenvale {

namespace {

// A whole number from 1 to most, or none.
std::optional<int> whole_number(const std::string& text, long most) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || n <= 0 || n > most) return std::nullopt;
  return static_cast<int>(n);
}

// The option's value as a whole number from 1 to most, into out; the fault, naming what the
// option needs, when it is not one.
Result<void> take_whole(const std::optional<std::string>& text, const std::string& name, long most,
                        const std::string& needs, int& out) {
  if (!text) return {};
  const auto n = whole_number(*text, most);
  if (!n) return Failure{name + " needs " + needs + ", not \"" + *text + "\""};
  out = *n;
  return {};
}

Result<void> take_seconds(const std::optional<std::string>& given, double& out) {
  if (!given) return {};
  const std::string& text = *given;
  char* end = nullptr;
  const double s = std::strtod(text.c_str(), &end);
  // Written so that NaN fails too.
  if (text.empty() || *end || !(s >= 0 && s <= HeadlessDriver::kMaxWaitSeconds))
    return Failure{"--wait-seconds needs a number of seconds from 0 to " +
                   std::to_string(static_cast<int>(HeadlessDriver::kMaxWaitSeconds)) + ", not \"" +
                   text + "\""};
  out = s;
  return {};
}

// An option of one value, kept as its text; the last one given wins.
template <class T>
CLI::Option* add_value(CLI::App& cli, const std::string& name, T& value,
                       const std::string& value_name, const std::string& help) {
  return cli.add_option(name, value, help)
      ->type_name(value_name)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

}  // namespace

LaunchOptions::LaunchOptions(CLI::App& cli, Command command) : command_(command) {
  CLI::Option* width =
      add_value(cli, "--width", width_, "W", "screen width in pixels (default 1080)");
  CLI::Option* height =
      add_value(cli, "--height", height_, "H", "screen height in pixels (default 1920)");
  if (command == Command::Window) {
    // The window's size is the window's own: the flags are taken, and left unused.
    width->group("");
    height->group("");
  }
  add_value(cli, "--locale", engine.locale, "L",
            "the locale of capitals and dates (default en_US)");
  add_value(cli, "--assets-dir", assets_dir, "DIR", "the app's pictures and sample content");
  add_value(cli, "--memory-mb", memory_, "MB",
            "the device's memory instead of the machine's (below 2000 the resolution is halved)");
  if (command != Command::Drive) return;
  cli.add_option("SCRIPT", script, "the script file, or - for standard input")->type_name("");
  cli.add_flag("--from-launch", from_launch,
               "start the script on the loading screen instead of in the editor");
  add_value(cli, "--wait-seconds", wait_, "S",
            "the real time a wait or settle step may take (default 30)");
}

Result<void> LaunchOptions::read() {
  const std::string pixels = "a whole number of pixels";
  if (Result<void> w = take_whole(width_, "--width", 16384, pixels, engine.width); !w) return w;
  if (Result<void> h = take_whole(height_, "--height", 16384, pixels, engine.height); !h) return h;
  int mb = 0;
  if (Result<void> m =
          take_whole(memory_, "--memory-mb", 1 << 24, "a whole number of megabytes", mb);
      !m)
    return m;
  if (mb > 0) memory_mb = mb;
  if (command_ != Command::Drive) return {};
  if (Result<void> wait = take_seconds(wait_, wait_seconds); !wait) return wait;
  if (script.empty()) return Failure{"no script given"};
  return {};
}

}  // namespace brenvale
