#include "platform/core/TaskLane.hpp"

#include <utility>

namespace brenvale {

// Shared with the pool tasks, so that a task finishing after the lane's last wait touches
// nothing of the lane itself.
struct TaskLane::State {
  WorkerPool* pool = nullptr;
  unsigned width = 1;
  mutable std::mutex mutex;
  std::condition_variable idle;
  std::deque<std::function<void()>> jobs;
  unsigned running = 0;  // pool tasks posted or under way
  unsigned busy = 0;     // jobs under way
};

namespace {

// Runs the oldest job with the lock let go. Caller holds the lock; there is a job.
void run_front(TaskLane::State& state, std::unique_lock<std::mutex>& lock) {
  std::function<void()> job = std::move(state.jobs.front());
  state.jobs.pop_front();
  ++state.busy;
  lock.unlock();
  job();
  job = nullptr;  // what it holds goes before the lane counts it done
  lock.lock();
  --state.busy;
}

}  // namespace

TaskLane::TaskLane(unsigned width, WorkerPool& pool) : state_(std::make_shared<State>()) {
  state_->pool = &pool;
  state_->width = width > 0 ? width : 1;
}

TaskLane::~TaskLane() {
  wait_idle();
}

void TaskLane::post(std::function<void()> job) {
  std::unique_lock lock(state_->mutex);
  state_->jobs.push_back(std::move(job));
  if (state_->running < state_->width) schedule_locked(state_, lock);
}

void TaskLane::schedule_locked(const std::shared_ptr<State>& state,
                               std::unique_lock<std::mutex>& lock) {
  ++state->running;
  if (state->pool->post([state] { run_one(state); })) return;
  // No thread: the jobs run here, in order, as the pool would have run them.
  while (!state->jobs.empty()) run_front(*state, lock);
  --state->running;
  state->idle.notify_all();
}

void TaskLane::run_one(const std::shared_ptr<State>& state) {
  std::unique_lock lock(state->mutex);
  if (!state->jobs.empty()) run_front(*state, lock);
  --state->running;
  if (!state->jobs.empty() && state->running < state->width) {
    schedule_locked(state, lock);
    return;
  }
  if (state->running == 0) state->idle.notify_all();
}

void TaskLane::wait_idle() {
  std::unique_lock lock(state_->mutex);
  state_->idle.wait(lock, [this] { return state_->jobs.empty() && state_->running == 0; });
}

std::size_t TaskLane::pending() const {
  std::scoped_lock lock(state_->mutex);
  return state_->jobs.size() + state_->busy;
}

std::size_t TaskLane::drop_queued() {
  std::deque<std::function<void()>> dropped;
  {
    std::scoped_lock lock(state_->mutex);
    dropped.swap(state_->jobs);
    if (state_->running == 0) state_->idle.notify_all();
  }
  return dropped.size();
}

}  // namespace brenvale
