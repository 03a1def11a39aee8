// A client's own queue on a WorkerPool: its jobs start in the order posted, at most `width` at
// once, so width 1 is a serial strand (each job sees the effects of the ones before). The
// lane's owner outlives nothing it posted: destruction runs every job still queued and waits
// for them, unless drop_queued() threw them away first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/WorkerPool.hpp"

namespace brenvale {

class TaskLane {
 public:
  explicit TaskLane(unsigned width = 1, WorkerPool& pool = WorkerPool::shared());
  ~TaskLane();
  TaskLane(const TaskLane&) = delete;
  TaskLane& operator=(const TaskLane&) = delete;

  // Any thread. Jobs must not throw. When the pool has no thread to give, the job runs on the
  // calling thread before post returns, so accepted work is never lost.
  void post(std::function<void()> job);
  // Blocks until every job posted before this call has run (or was dropped).
  void wait_idle();
  // Any thread: the jobs waiting or running. A job's own posts happen before it stops counting.
  std::size_t pending() const;
  // Throws away the jobs not yet started; returns how many.
  std::size_t drop_queued();

  // The lane's queue and counts, shared with its pool tasks.
  struct State;

 private:
  // One pool task: runs the oldest job, then hands the lane on to a fresh pool task.
  static void run_one(const std::shared_ptr<State>& state);
  // Caller holds the state's mutex.
  static void schedule_locked(const std::shared_ptr<State>& state,
                              std::unique_lock<std::mutex>& lock);

  std::shared_ptr<State> state_;
};

}  // namespace brenvale
