// Runs frame tasks for their owners (components) and resumes them at the frame's two task
// points: after the per-frame steps (next frame, seconds, conditions) and after drawing
// (end of frame). Stopping an owner's tasks destroys their coroutine frames, so RAII
// releases what they hold; it is safe while one of the stopped tasks is the caller.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/FrameTask.hpp"

namespace brenvale {

class DebugLog;

class TaskScheduler : public detail::WaitClockSource {
 public:
  TaskScheduler(const Clock& clock, DebugLog& log);
  ~TaskScheduler() override;
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Runs task up to its first wait, inside this call, then keeps it for owner.
  void start(const void* owner, FrameTask task);
  // Stops every task of owner.
  void stop_all(const void* owner);
  // Number of unfinished tasks of owner (all owners when owner is null).
  std::size_t count(const void* owner = nullptr) const;

  // Frame step 4: tasks waiting for the next frame, for seconds, or for a condition.
  void resume_waiting();
  // Frame step 7: tasks waiting for the end of this frame.
  void resume_end_of_frame();
  // True when a task would resume at this frame's end (it may read the drawn pixels).
  bool end_of_frame_due() const;

  double now() const override;
  unsigned long long frame() const override;
  bool after_draw() const override { return after_draw_; }

 private:
  struct Entry {
    const void* owner = nullptr;
    FrameTask::CoroutineHandle handle;
    bool running = false;
    bool stopped = false;
  };

  bool due(const detail::Wait& w, bool end_of_frame) const;
  void resume(Entry& e);
  void finish_if_done(Entry& e);
  void compact();

  const Clock& clock_;
  DebugLog& log_;
  std::vector<std::unique_ptr<Entry>> entries_;
  int depth_ = 0;  // nesting of resumes; entries are compacted only at depth 0
  bool after_draw_ = false;
};

}  // namespace brenvale
