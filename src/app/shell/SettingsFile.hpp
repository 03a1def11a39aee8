// The settings file: the one --settings names, else $XDG_CONFIG_HOME/brenvale/settings.json.
// It is read whole only when it is a regular file of at most kMaxFileBytes, and each of its
// keys must be one of the field table's with a value that fits: a fault is one line naming
// the file and what is wrong (and where), and the app does not start; an unknown key is a
// warning.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/shell/Environment.hpp"
#include "app/shell/Settings.hpp"

namespace brenvale {

class SettingsFile {
 public:
  // The largest settings file read; a larger one (or one that is not a regular file) is
  // refused rather than read, so a device or a runaway file cannot hold up the start.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // The defaults with the named file's settings over them, or the default file's when none
  // is named. A missing default file is no fault, nor is one that cannot be located because
  // HOME is unset (a warning says so).
  static SettingsLoad read(const std::optional<std::string>& named, const Environment& env);
};

}  // namespace brenvale
