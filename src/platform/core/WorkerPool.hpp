// The process's worker threads: a fixed set, sized by the cores the process may use, that run
// posted tasks oldest first. Glyphs, file saves, picture decoding and the like share it through
// TaskLane, which keeps a client's own order and width; the HTTP and server threads stay apart,
// since they block on sockets.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace brenvale {

class WorkerPool {
 public:
  // threads 0: one for each core this process may use. The threads start with the first task.
  explicit WorkerPool(unsigned threads = 0);
  // Runs the tasks still queued, then joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The pool of this process, made on first use. A child made by fork gets a pool of its own,
  // since the parent's threads do not exist in it.
  static WorkerPool& shared();

  // Any thread. Tasks must not throw. An urgent task goes before those queued. False when no
  // thread can be started: the task is not run.
  [[nodiscard]] bool post(std::function<void()> task, bool urgent = false);
  // A task whose result (or exception) can be waited for: urgent, since someone waits. Run on
  // the calling thread when the pool has no thread to give.
  template <class F>
  std::future<std::invoke_result_t<F>> submit(F f) {
    using Result = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(f));
    std::future<Result> result = task->get_future();
    if (!post([task] { (*task)(); }, true)) (*task)();
    return result;
  }

  unsigned size() const { return size_; }

 private:
  bool start_locked();
  void work();

  const unsigned size_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  bool started_ = false;
  bool stopping_ = false;
};

}  // namespace brenvale
