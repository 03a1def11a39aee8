// The editor screen, built as the app builds it: a full redraw at 1080 x 1920, and a frame in
// which the picture must be drawn again (as when a slider moves) at 1080 x 1920 and at
// 2160 x 3840, against its budget (8 ms and 30 ms on one core).
#include <benchmark/benchmark.h>

#include "BenchApp.hpp"
#include "Ratio.hpp"

namespace brenvale {

static void BM_FullFrameDraw(benchmark::State& state) {
  BenchApp app({.width = 1080, .height = 1920});
  app.settle();
  Engine& engine = app.engine();
  for (auto _ : state) {
    engine.mark_dirty();
    engine.frame();
  }
}
BENCHMARK(BM_FullFrameDraw)->Unit(benchmark::kMillisecond);

// The reference is the budget itself, so the ratio reads as the share of it spent.
static void BM_ChangingFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  BenchApp app({.width = width, .height = width * 16 / 9});
  app.settle();
  Engine& engine = app.engine();
  Timings t;
  for (auto _ : state) {
    t.time([&] {
      engine.mark_dirty();
      engine.frame();
    });
  }
  const double budget_ms = width <= 1080 ? 8 : 30;
  report_against(state, t.median(), budget_ms, 1.0);
}
BENCHMARK(BM_ChangingFrame)->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

}  // namespace brenvale
