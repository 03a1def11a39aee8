// One background thread that runs posted jobs in order, for the file services' encoding and
// writing. Destroying it runs every job already posted, then joins the thread, so work that
// was accepted is never dropped.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace brenvale {

class BackgroundWorker {
 public:
  BackgroundWorker();
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Any thread. Jobs must not throw; they run one at a time, in the order posted.
  void post(std::function<void()> job);
  // Blocks until every job posted before this call has run.
  void wait_idle();
  // Any thread: the jobs waiting or running. A job's own posts happen before it stops counting.
  std::size_t pending() const;

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace brenvale
