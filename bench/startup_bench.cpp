// Start-up to the first drawn frame of the editor at 1080 x 1920, as the app starts: without a
// glyph cache, with an empty one (every distance field rendered and stored) and with the cache
// a previous start left (every one read back), against the 100 ms goal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchApp.hpp"
#include "BenchFolder.hpp"
#include "Ratio.hpp"

namespace brenvale {

namespace {

namespace fs = std::filesystem;

// Builds the app and runs frames, through the loading screen, until one of the editor has
// drawn; the app is left in app for the caller to close outside the timing.
void start_to_first_frame(std::unique_ptr<BenchApp>& app, const fs::path& cache) {
  EngineOptions options{.width = 1080, .height = 1920};
  options.cache_dir = cache.string();
  app = std::make_unique<BenchApp>(options);
  Engine& engine = app->engine();
  do engine.frame();
  while (engine.screen_index() != App::kEditorScreen || !engine.drew_last_frame());
}

}  // namespace

enum class Cache { None, Cold, Warm };

static void BM_StartupToFirstFrame(benchmark::State& state, Cache kind) {
  BenchFolder cache("bench-cache");
  const fs::path folder = kind == Cache::None ? fs::path() : cache.path;
  std::unique_ptr<BenchApp> app;
  if (kind == Cache::Warm) start_to_first_frame(app, folder);  // leaves the cache filled
  app.reset();
  Timings t;
  for (auto _ : state) {
    if (kind == Cache::Cold) fs::remove_all(folder);
    t.time([&] { start_to_first_frame(app, folder); });
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  report_against(state, t.median(), 100, 1.0);
}
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, no_cache, Cache::None)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, cold_cache, Cache::Cold)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, warm_cache, Cache::Warm)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace brenvale
