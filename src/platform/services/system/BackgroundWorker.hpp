// A serial lane of the process's worker pool for the file services' encoding and writing:
// jobs run one at a time, in the order posted. Destroying it runs every job already posted and
// waits for them, so work that was accepted is never dropped.
#pragma once

#include "platform/core/TaskLane.hpp"

namespace brenvale {

class BackgroundWorker : public TaskLane {
 public:
  BackgroundWorker() : TaskLane(1) {}
};

}  // namespace brenvale
