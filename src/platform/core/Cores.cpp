/*
 * Counts the cores in the affinity mask, or takes the standard library's figure when the mask
 * cannot be read.
 */
#include "platform/core/Cores.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace brenvale {

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0
                        ? CPU_COUNT(&set)
                        : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when it does not know.
  return std::max(cores, 1);
}

}  // namespace brenvale
