// A full redraw of the editor screen at 1080 x 1920.
#include <benchmark/benchmark.h>

#include "app/shell/App.hpp"
#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

static void BM_FullFrameDraw(benchmark::State& state) {
  Engine engine({.width = 1080, .height = 1920});
  App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets");
  engine.frame();
  for (auto _ : state) {
    engine.mark_dirty();
    engine.frame();
  }
}
BENCHMARK(BM_FullFrameDraw)->Unit(benchmark::kMillisecond);

}  // namespace brenvale
