#include "platform/core/WorkerPool.hpp"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "platform/core/Cores.hpp"

namespace brenvale {

WorkerPool::WorkerPool(unsigned threads)
    : size_(threads > 0 ? threads : static_cast<unsigned>(usable_cores())) {}

WorkerPool::~WorkerPool() {
  std::vector<std::thread> threads;
  {
    std::scoped_lock lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& t : threads) t.join();
}

WorkerPool& WorkerPool::shared() {
  static std::mutex mutex;
  static pid_t owner = 0;
  static std::unique_ptr<WorkerPool> pool;
  std::scoped_lock lock(mutex);
  if (owner != ::getpid()) {
    // Forked: the inherited pool's threads are not in this process, so it can be neither
    // used nor joined; it is left alone for the exit to reclaim.
    static_cast<void>(pool.release());
    pool = std::make_unique<WorkerPool>();
    owner = ::getpid();
  }
  return *pool;
}

bool WorkerPool::post(std::function<void()> task, bool urgent) {
  {
    std::scoped_lock lock(mutex_);
    if (stopping_ || !start_locked()) return false;
    urgent ? tasks_.push_front(std::move(task)) : tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
  return true;
}

// Starts the threads once; with none (the system refuses them) posting is refused for good.
bool WorkerPool::start_locked() {
  if (!std::exchange(started_, true)) {
    try {
      while (threads_.size() < size_) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // as many as the system gave
    }
  }
  return !threads_.empty();
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, and everything posted has run
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    task = nullptr;  // what it holds goes before the next task
    lock.lock();
  }
}

}  // namespace brenvale
