// A frame task: a C++20 coroutine that the frame loop resumes until it ends.
//
// A FrameTask does nothing until it is handed to TaskScheduler::start, which runs it at once
// up to its first wait, inside that call. It may then wait with
//   co_await NextFrame{};         resumes in the next frame's task step
//   co_await EndOfFrame{};        resumes after this frame is drawn (may read its pixels)
//   co_await Seconds{s};          resumes once s seconds of frame time have passed
//   co_await Until{[] { ... }};   resumes in the first frame's task step where it holds
//                                 (checked at once too: already true means no wait)
// A task is move-only; destroying an unstarted one destroys its coroutine frame.
// An exception that escapes a task ends it and is written to the debug log as an error.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace brenvale {

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  double seconds = 0;
};
struct Until {
  std::function<bool()> condition;
};

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until };

struct Wait {
  WaitKind kind = WaitKind::None;
  double until_time = 0;         // Seconds
  std::function<bool()> cond{};  // Until
  unsigned long long frame = 0;  // frame in which the wait began
  bool after_draw = false;       // the wait began after this frame was drawn
};

// The clock and frame counter that stamp a task's waits (its scheduler).
class WaitClockSource {
 public:
  virtual ~WaitClockSource() = default;
  virtual double now() const = 0;
  virtual unsigned long long frame() const = 0;
  virtual bool after_draw() const = 0;
};

template <class Promise>
struct WaitAwaiter {
  Promise& promise;
  Wait wait;
  bool await_ready() const noexcept { return wait.kind == WaitKind::Until && wait.cond(); }
  void await_suspend(std::coroutine_handle<>) noexcept { promise.wait = std::move(wait); }
  void await_resume() const noexcept {}
};

}  // namespace detail

class FrameTask {
 public:
  struct promise_type {
    detail::Wait wait;
    std::exception_ptr error;
    const detail::WaitClockSource* clock = nullptr;  // set by the scheduler that runs it

    FrameTask get_return_object() {
      return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    detail::WaitAwaiter<promise_type> await_transform(NextFrame) {
      return {*this, stamp(detail::Wait{.kind = detail::WaitKind::NextFrame})};
    }
    detail::WaitAwaiter<promise_type> await_transform(EndOfFrame) {
      return {*this, stamp(detail::Wait{.kind = detail::WaitKind::EndOfFrame})};
    }
    detail::WaitAwaiter<promise_type> await_transform(Seconds s);
    detail::WaitAwaiter<promise_type> await_transform(Until u);

   private:
    detail::Wait stamp(detail::Wait w) const;
  };

  using CoroutineHandle = std::coroutine_handle<promise_type>;

  FrameTask() = default;
  FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  FrameTask& operator=(FrameTask&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() { reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to its new owner (the scheduler).
  CoroutineHandle release() { return std::exchange(handle_, {}); }

 private:
  explicit FrameTask(CoroutineHandle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  CoroutineHandle handle_;
};

}  // namespace brenvale
