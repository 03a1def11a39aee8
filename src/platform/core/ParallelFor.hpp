// One piece of work cut into parts that run at once on a pool's threads and the caller's.
#pragma once

#include <functional>

#include "platform/core/WorkerPool.hpp"

namespace brenvale {

// Calls part(0) ... part(count - 1), each once, on up to threads threads at once: the calling
// thread and pool tasks posted ahead of the queued ones, each taking the next part not yet
// taken. Returns when every part has returned. The caller works too, so all parts are done even
// when every pool thread is busy elsewhere. part must not throw.
void parallel_for(WorkerPool& pool, int count, unsigned threads,
                  const std::function<void(int)>& part);

}  // namespace brenvale
