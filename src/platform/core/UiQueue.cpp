// Posting to and draining the UI thread's queue.
#include "platform/core/UiQueue.hpp"

namespace brenvale {

void UiQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(fn));
}

void UiQueue::run_pending() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but run after it is released: the mutex is not recursive, so a
    // function that posts would otherwise deadlock. The swap also leaves pending_ empty for such
    // posts.
    now.swap(pending_);
  }
  for (auto& fn : now) fn();
}

std::size_t UiQueue::size() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

bool UiQueue::empty() const {
  std::lock_guard lock(mutex_);
  return pending_.empty();
}

}  // namespace brenvale
