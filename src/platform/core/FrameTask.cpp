// Stamping waits with the time and frame in which they begin.
#include "platform/core/FrameTask.hpp"

namespace brenvale {

thread_local const detail::WaitClockSource* detail::WaitContext::current = nullptr;

detail::Wait FrameTask::promise_type::stamp(detail::Wait w) {
  if (const auto* src = detail::WaitContext::current) {
    w.frame = src->frame();
    w.after_draw = src->after_draw();
  }
  return w;
}

detail::WaitAwaiter<FrameTask::promise_type> FrameTask::promise_type::await_transform(Seconds s) {
  detail::Wait w = stamp(detail::Wait{.kind = detail::WaitKind::Seconds});
  const auto* src = detail::WaitContext::current;
  w.until_time = (src ? src->now() : 0) + s.seconds;
  return {*this, std::move(w)};
}

detail::WaitAwaiter<FrameTask::promise_type> FrameTask::promise_type::await_transform(Until u) {
  detail::Wait w = stamp(detail::Wait{.kind = detail::WaitKind::Until});
  w.cond = std::move(u.condition);
  return {*this, std::move(w)};
}

}  // namespace brenvale
