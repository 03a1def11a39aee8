// How many cores this process may run on, for sizing worker threads: its affinity mask, so a
// process limited with taskset or a container's CPU set is not handed the whole machine.
#pragma once

namespace brenvale {

// At least one.
int usable_cores();

}  // namespace brenvale
