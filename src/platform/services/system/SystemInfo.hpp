// Facts about the machine the app runs on.
#pragma once

namespace brenvale {

class SystemInfo {
 public:
  // The device's memory size in MB (0 when it cannot be read).
  static int memory_mb();
};

}  // namespace brenvale
