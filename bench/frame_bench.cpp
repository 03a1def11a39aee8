// Whole frames of the editor screen at 1080 x 1920: a full redraw and an idle frame.
#include <benchmark/benchmark.h>

#include "app/App.hpp"
#include "platform/scene/Engine.hpp"

namespace brenvale {

static void BM_FullFrameDraw(benchmark::State& state) {
  Engine engine({.width = 1080, .height = 1920});
  App::install_screens(engine, App::default_assets_dir());
  engine.frame();
  for (auto _ : state) {
    engine.mark_dirty();
    engine.frame();
  }
}
BENCHMARK(BM_FullFrameDraw)->Unit(benchmark::kMillisecond);

static void BM_IdleFrame(benchmark::State& state) {
  Engine engine({.width = 1080, .height = 1920});
  App::install_screens(engine, App::default_assets_dir());
  engine.frame();
  engine.frame();
  for (auto _ : state) engine.frame();
  state.counters["drew"] = engine.drew_last_frame();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace brenvale
