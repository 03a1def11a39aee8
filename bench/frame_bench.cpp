// A full redraw of the editor screen at 1080 x 1920, built as the app builds it.
#include <benchmark/benchmark.h>

#include "BenchApp.hpp"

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

}  // namespace brenvale
