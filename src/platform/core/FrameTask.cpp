// Stamping waits with the time and frame in which they begin.
#include "platform/core/FrameTask.hpp"

namespace brenvale {

// Prepares what a co_await on a timed or conditional wait suspends with: each overload has stamp
// record the frame and draw phase, then adds its deadline or condition.
detail::Wait FrameTask::promise_type::stamp(detail::Wait w) const {
  if (clock) {
    w.frame = clock->frame();
    w.after_draw = clock->after_draw();
  }
  return w;
}

detail::WaitAwaiter<FrameTask::promise_type> FrameTask::promise_type::await_transform(Seconds s) {
  detail::Wait w = stamp(detail::Wait{.kind = detail::WaitKind::Seconds});
  // Without a clock the deadline counts from time 0.
  w.until_time = (clock ? clock->now() : 0) + s.seconds;
  return {*this, std::move(w)};
}

detail::WaitAwaiter<FrameTask::promise_type> FrameTask::promise_type::await_transform(Until u) {
  detail::Wait w = stamp(detail::Wait{.kind = detail::WaitKind::Until});
  w.cond = std::move(u.condition);
  return {*this, std::move(w)};
}

}  // namespace brenvale
