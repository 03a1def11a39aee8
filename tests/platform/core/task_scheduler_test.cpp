/*
 * Runs coroutine tasks on a scheduler whose clock is stepped by hand, and checks when each kind of
 * wait resumes and what ends a task. Starting a task runs it inside the call up to its first real
 * wait; later progress comes from two resume calls, one for the end of a frame and one for the
 * task step. Tasks write to a trace or to counters passed by reference, which the tests read
 * between steps.
 */
#include "platform/core/TaskScheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DebugLog.hpp"

namespace brenvale {
namespace {

struct SchedulerFixture : ::testing::Test {
  Clock clock;
  DebugLog log;
  // Declared after clock and log because its initialiser uses them, and members are built in the
  // order they are declared.
  TaskScheduler tasks{clock, log};
  std::vector<std::string> trace;

  // The test body runs inside a frame's per-frame steps: this ends that frame and runs the
  // task step of the next one, as the frame loop does.
  void frame() {
    tasks.resume_end_of_frame();
    clock.advance(Clock::kDefaultStep);
    tasks.resume_waiting();
  }
};

TEST_F(SchedulerFixture, StartRunsToFirstWaitInsideTheCall) {
  // The trace goes in as a parameter, not a capture: the lambda object dies at the end of this
  // statement, while parameters are kept in the coroutine's own frame until it ends.
  tasks.start(this, [](std::vector<std::string>& t) -> FrameTask {
    t.push_back("a");
    co_await NextFrame{};
    t.push_back("b");
  }(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
  frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(tasks.count(), 0u);
}

TEST_F(SchedulerFixture, NextFrameStartedBeforeTaskStepResumesNextFrameOnly) {
  // Started during the per-frame steps of frame 0: the task step of frame 0 must skip it.
  tasks.start(this, [](std::vector<std::string>& t) -> FrameTask {
    co_await NextFrame{};
    t.push_back("resumed");
  }(trace));
  // The clock has not advanced since the start, so this is still frame 0 and the task must stay
  // asleep.
  tasks.resume_waiting();
  EXPECT_TRUE(trace.empty());
  tasks.resume_end_of_frame();
  clock.advance(Clock::kDefaultStep);
  tasks.resume_waiting();
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(SchedulerFixture, EndOfFrameResumesAfterDrawingOfTheSameFrame) {
  tasks.start(this, [](std::vector<std::string>& t, const Clock& c) -> FrameTask {
    co_await EndOfFrame{};
    t.push_back("end " + std::to_string(c.frame()));
    co_await EndOfFrame{};
    t.push_back("end " + std::to_string(c.frame()));
  }(trace, clock));
  tasks.resume_waiting();
  EXPECT_TRUE(trace.empty());
  tasks.resume_end_of_frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"end 0"}));
  // The second wait began during frame 0's end step and must not resume in that same step. The
  // clock moves to frame 1 first, because frame() opens with the end-of-frame step, which then
  // records "end 1".
  clock.advance(Clock::kDefaultStep);
  frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"end 0", "end 1"}));
}

TEST_F(SchedulerFixture, SecondsCountFrameTimeAndStandStillWhilePaused) {
  tasks.start(this, [](std::vector<std::string>& t) -> FrameTask {
    co_await Seconds{0.1};
    t.push_back("done");
  }(trace));
  // Six steps make 0.1 s, so after five the task is still one step short.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(trace.empty());
  clock.set_paused(true);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(trace.empty());
  clock.set_paused(false);
  frame();  // frame 16 starts at 6 steps of frame time: 0.1 s
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(SchedulerFixture, UntilAlreadyTrueDoesNotWait) {
  bool flag = true;
  tasks.start(this, [](bool& f, std::vector<std::string>& t) -> FrameTask {
    co_await Until{[&f] { return f; }};
    t.push_back("passed");
  }(flag, trace));
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(SchedulerFixture, UntilIsCheckedOncePerFrame) {
  int checks = 0;
  bool flag = false;
  tasks.start(this, [](bool& f, int& n) -> FrameTask {
    co_await Until{[&] {
      ++n;
      return f;
    }};
  }(flag, checks));
  frame();
  frame();
  // One check happens inside start and one in each of the two frames: 1 + 2 = 3.
  EXPECT_EQ(checks, 3);
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the task reads it by reference
  flag = true;
  frame();
  EXPECT_EQ(tasks.count(), 0u);
}

TEST_F(SchedulerFixture, StopAllFromInsideOneOfTheStoppedTasks) {
  int other_ran = 0;
  int self_after = 0;
  // A sibling of the same owner, waiting.
  tasks.start(this, [](int& n) -> FrameTask {
    for (;;) {
      co_await NextFrame{};
      ++n;
    }
  }(other_ran));
  tasks.start(this, [](TaskScheduler& s, void* owner, int& after) -> FrameTask {
    co_await NextFrame{};
    s.stop_all(owner);
    ++after;  // still runs to its next wait, then is reaped
    co_await NextFrame{};
    ++after;
  }(tasks, this, self_after));
  frame();
  // The caller is no longer counted either, although its coroutine ran on to its next wait after
  // the stop.
  EXPECT_EQ(tasks.count(this), 0u);
  frame();
  frame();
  EXPECT_EQ(self_after, 1);
  EXPECT_EQ(other_ran, 1);  // it ran in the first frame, before the stop
}

TEST_F(SchedulerFixture, StopDestroysFrameSoRaiiReleases) {
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  // The only strong reference moves into the coroutine's frame, so the weak pointer expires
  // exactly when that frame is destroyed, long before the 100 seconds are over.
  tasks.start(this, [](std::shared_ptr<int> p) -> FrameTask {
    co_await Seconds{100};
    (void)p;
  }(std::move(held)));
  EXPECT_FALSE(watch.expired());
  tasks.stop_all(this);
  EXPECT_TRUE(watch.expired());
}

TEST_F(SchedulerFixture, StopAllLeavesOtherOwnersAlone) {
  int other = 0;
  int mine = 0;
  auto counter = [](int& n) -> FrameTask {
    for (;;) {
      co_await NextFrame{};
      ++n;
    }
  };
  // The addresses of the two ints serve as owners, so stopping one must not touch a task started
  // under the other.
  tasks.start(&other, counter(other));
  tasks.start(&mine, counter(mine));
  tasks.stop_all(&mine);
  frame();
  EXPECT_EQ(other, 1);
  EXPECT_EQ(mine, 0);
}

TEST_F(SchedulerFixture, ExceptionEndsTaskWithErrorLine) {
  tasks.start(this, []() -> FrameTask {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }());
  // The exception must not come out of the resume call; it ends the task and leaves its message in
  // the log.
  frame();
  EXPECT_EQ(tasks.count(), 0u);
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].error);
  EXPECT_EQ(lines[0].text, "frame task failed: boom");
}

}  // namespace
}  // namespace brenvale
