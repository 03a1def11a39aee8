// Reading the machine's memory size.
#include "platform/services/system/SystemInfo.hpp"

#include <unistd.h>

namespace brenvale {

int SystemInfo::memory_mb() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying: 4194304 pages of 4096 bytes are 17179869184 bytes, which gives
  // 16384.
  return static_cast<int>(static_cast<long long>(pages) * page_size / (1024LL * 1024));
}

}  // namespace brenvale
