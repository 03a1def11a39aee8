// Resuming, stopping and reaping frame tasks.
#include "platform/core/TaskScheduler.hpp"

#include <algorithm>

#include "platform/core/DebugLog.hpp"

namespace brenvale {

namespace {
// Frame time is a sum of steps, so a wait of 0.1 s at 1/60 s must not miss by rounding.
constexpr double kTimeSlack = 1e-9;

}  // namespace

TaskScheduler::TaskScheduler(const Clock& clock, DebugLog& log) : clock_(clock), log_(log) {}

TaskScheduler::~TaskScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

double TaskScheduler::now() const {
  return clock_.time();
}
unsigned long long TaskScheduler::frame() const {
  return clock_.frame();
}

void TaskScheduler::start(const void* owner, FrameTask task) {
  if (!task) return;
  // Each entry has its own heap block, so the reference held by a running resume() stays good when
  // that task starts another and the vector grows.
  entries_.push_back(std::make_unique<Entry>());
  Entry* e = entries_.back().get();
  e->owner = owner;
  e->handle = task.release();
  e->handle.promise().clock = this;
  resume(*e);
}

void TaskScheduler::stop_all(const void* owner) {
  for (auto& e : entries_) {
    // A null owner matches only tasks started with a null owner here, unlike count(), where null
    // means all owners.
    if (e->owner != owner || !e->handle || e->stopped) continue;
    // Marked before the frame is destroyed, so count() called from a destructor in it already
    // leaves the task out.
    e->stopped = true;
    // A running task is the caller (or its caller): it is reaped when it next suspends.
    if (!e->running) {
      e->handle.destroy();
      e->handle = {};
    }
  }
  compact();
}

std::size_t TaskScheduler::count(const void* owner) const {
  return std::count_if(entries_.begin(), entries_.end(), [owner](const auto& e) {
    return e->handle && !e->stopped && (!owner || e->owner == owner);
  });
}

bool TaskScheduler::due(const detail::Wait& w, bool end_of_frame) const {
  using detail::WaitKind;
  if (end_of_frame) {
    // A wait marked after_draw in frame 7 is not due at the end of frame 7 but at that of frame 8;
    // an unmarked one from frame 7 is due at the end of frame 7.
    return w.kind == WaitKind::EndOfFrame && !(w.frame == clock_.frame() && w.after_draw);
  }
  bool later_frame = w.frame < clock_.frame();
  switch (w.kind) {
    case WaitKind::NextFrame:
      return later_frame;
    case WaitKind::Seconds:
      // Even a wait of zero seconds lasts until a later frame.
      return later_frame && clock_.time() + kTimeSlack >= w.until_time;
    case WaitKind::Until:
      return later_frame && w.cond && w.cond();
    default:
      return false;
  }
}

void TaskScheduler::resume(Entry& e) {
  e.running = true;
  // While depth_ is above 0 compact() does nothing, so a stop_all() made by the task's body cannot
  // erase e or shift the entries under the loop that called this.
  ++depth_;
  e.handle.promise().wait = {};
  e.handle.resume();
  --depth_;
  e.running = false;
  finish_if_done(e);
}

void TaskScheduler::finish_if_done(Entry& e) {
  if (!e.handle) return;
  auto& p = e.handle.promise();
  if (p.error) {
    try {
      // Rethrown only to read its message; nothing leaves the two catches, so one failing task
      // does not end the pass over the others.
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      log_.error(std::string("frame task failed: ") + ex.what());
    } catch (...) {
      log_.error("frame task failed");
    }
  }
  // Besides a task that ended, this reaps one that stop_all() marked while it was running and so
  // could not destroy.
  if (e.stopped || e.handle.done()) {
    e.handle.destroy();
    e.handle = {};
    e.stopped = true;
  }
}

void TaskScheduler::resume_waiting() {
  // Only tasks that exist now; tasks started meanwhile wait at least until the next frame.
  std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.handle && !e.stopped && !e.running && due(e.handle.promise().wait, false)) resume(e);
  }
  compact();
}

void TaskScheduler::resume_end_of_frame() {
  after_draw_ = true;
  std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.handle && !e.stopped && !e.running && due(e.handle.promise().wait, true)) resume(e);
  }
  after_draw_ = false;
  compact();
}

bool TaskScheduler::end_of_frame_due() const {
  return std::ranges::any_of(entries_, [this](const auto& e) {
    return e->handle && !e->stopped && !e->running && due(e->handle.promise().wait, true);
  });
}

void TaskScheduler::compact() {
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const auto& e) { return !e->handle; });
}

}  // namespace brenvale
