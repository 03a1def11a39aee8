// Cost of the task step with many idle waiting tasks.
#include <benchmark/benchmark.h>

#include "platform/core/DebugLog.hpp"
#include "platform/core/TaskScheduler.hpp"

namespace brenvale {

// Starts range(0) tasks on a flag that stays false, then times rounds of resuming and clock
// advance.
static void BM_TaskStepWithWaitingTasks(benchmark::State& state) {
  Clock clock;
  DebugLog log;
  TaskScheduler tasks(clock, log);
  bool never = false;
  for (int i = 0; i < state.range(0); ++i) {
    // The flag goes in as a parameter, kept in the coroutine frame; a capture would die with the
    // temporary lambda.
    tasks.start(&tasks, [](bool& f) -> FrameTask { co_await Until{[&f] { return f; }}; }(never));
  }
  for (auto _ : state) {
    tasks.resume_waiting();
    tasks.resume_end_of_frame();
    clock.advance(Clock::kDefaultStep);
  }
}
BENCHMARK(BM_TaskStepWithWaitingTasks)->Arg(10)->Arg(100);

}  // namespace brenvale
