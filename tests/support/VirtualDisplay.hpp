// A virtual X server of the test's own (Xvfb on a display number it picks itself), for tests
// of the desktop's clipboard; stopped, with whatever still talks to it, when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace brenvale::test_support {

class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // True when every program is on PATH; a test skips without them.
  static bool tools_installed(const std::vector<std::string>& programs);

  bool running() const { return !name_.empty(); }
  // ":N", for DISPLAY or xclip's -display.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = 0;
  std::string name_;
};

// What a command printed on its standard output (through the shell; tests only).
std::string output_of(const std::string& command);

}  // namespace brenvale::test_support
