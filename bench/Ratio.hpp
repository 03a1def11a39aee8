// Benchmarks with a goal: each times its own work per iteration and a reference in the same
// run, and reports both medians, their ratio and the goal ratio as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace brenvale {

// Milliseconds per call, collected one call at a time.
class Timings {
 public:
  template <class Work>
  void time(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    ms_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  double median() {
    if (ms_.empty()) return 0;
    std::nth_element(ms_.begin(), ms_.begin() + ms_.size() / 2, ms_.end());
    return ms_[ms_.size() / 2];
  }

 private:
  std::vector<double> ms_;
};

// Median of runs calls of work, in milliseconds.
template <class Work>
double median_ms(Work&& work, int runs = 9) {
  Timings t;
  for (int i = 0; i < runs; ++i) t.time(work);
  return t.median();
}

// Puts the medians, the ratio and the goal (ratio at most) beside the benchmark's time.
inline void report_against(benchmark::State& state, double median, double reference_ms,
                           double goal_ratio) {
  state.counters["median_ms"] = median;
  state.counters["ref_ms"] = reference_ms;
  state.counters["ratio"] = reference_ms > 0 ? median / reference_ms : 0;
  state.counters["goal"] = goal_ratio;
}

}  // namespace brenvale
