// Work handed to the UI thread: background threads post, the frame loop runs the posted
// functions at the start of each frame, in the order they were posted.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace brenvale {

class UiQueue {
 public:
  // Any thread.
  void post(std::function<void()> fn);
  // UI thread: runs what was posted before this call; work posted meanwhile waits a frame.
  void run_pending();
  bool empty() const;
  // Any thread: the functions posted and not yet run.
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace brenvale
