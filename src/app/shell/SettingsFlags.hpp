// The settings on a command's CLI11 parser, made from the field table: one option per field
// (`--flag VALUE` or `--flag=VALUE`; the last one given wins) and --settings FILE, listed in
// the help's settings group with their file keys and defaults. Once the command line is
// parsed, load() reads the settings file and lays the flags given over it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/shell/Environment.hpp"
#include "app/shell/Settings.hpp"
#include "app/shell/SettingsFields.hpp"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace brenvale {

class SettingsFlags {
 public:
  // The heading of the settings in a command's help.
  static constexpr const char* kGroup =
      "Settings (flag VALUE or flag=VALUE; [Key] in settings.json; flags win over the file)";

  // Adds the options to cli, which must outlive this.
  explicit SettingsFlags(CLI::App& cli);

  // After cli has parsed: the settings file's settings with the flags' over them. A flag's
  // value that does not fit is one line, "settings: --ads-fill must be a number from 0 to 1
  // (got "2")", with error_in_arguments set; the file's faults come first.
  SettingsLoad load(const Environment& env) const;
  // Whether option is one of the settings flags.
  static bool owns(const CLI::Option& option);

 private:
  CLI::Option* file_ = nullptr;
  std::vector<std::pair<const SettingsFields::Field*, CLI::Option*>> flags_;
};

}  // namespace brenvale
