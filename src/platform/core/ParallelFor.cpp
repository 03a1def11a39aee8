#include "platform/core/ParallelFor.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace brenvale {

namespace {

// Shared with the pool tasks, which may start after the work is over: such a task takes no part,
// so it never reaches the caller's function, which lives only as long as the call.
struct Parts {
  const std::function<void(int)>* part;
  int count;
  std::atomic<int> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  int done = 0;

  void take_parts() {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      (*part)(i);
      std::scoped_lock lock(mutex);
      if (++done == count) finished.notify_all();
    }
  }
};

}  // namespace

void parallel_for(WorkerPool& pool, int count, unsigned threads,
                  const std::function<void(int)>& part) {
  if (count <= 0) return;
  auto parts = std::make_shared<Parts>();
  parts->part = &part;
  parts->count = count;
  const unsigned helpers =
      std::min({threads > 0 ? threads - 1 : 0u, pool.size(), static_cast<unsigned>(count - 1)});
  for (unsigned i = 0; i < helpers; ++i)
    if (!pool.post([parts] { parts->take_parts(); }, true)) break;
  parts->take_parts();
  std::unique_lock lock(parts->mutex);
  parts->finished.wait(lock, [&] { return parts->done == parts->count; });
}

}  // namespace brenvale
