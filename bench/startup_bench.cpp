// Start-up to the first drawn frame of the editor at 1080 x 1920, as the app starts: with an
// empty glyph cache (every distance field rendered and stored) and with the cache a previous
// start left (every one read back), against the 100 ms goal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "BenchApp.hpp"
#include "Ratio.hpp"

namespace brenvale {

namespace {

namespace fs = std::filesystem;

// A cache folder of the benchmark's own, gone with it.
struct CacheFolder {
  fs::path path =
      fs::temp_directory_path() / ("brenvale-bench-cache-" + std::to_string(::getpid()));
  CacheFolder() { fs::remove_all(path); }
  ~CacheFolder() { fs::remove_all(path); }
};

// Builds the app and runs frames until one has drawn; the app is left in app for the caller
// to close outside the timing.
void start_to_first_frame(std::unique_ptr<BenchApp>& app, const fs::path& cache) {
  EngineOptions options{.width = 1080, .height = 1920};
  options.cache_dir = cache.string();
  app = std::make_unique<BenchApp>(options);
  do app->engine().frame();
  while (!app->engine().drew_last_frame());
}

}  // namespace

// state.range(0): 1 for a warm cache, 0 for a cold one.
static void BM_StartupToFirstFrame(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  CacheFolder cache;
  std::unique_ptr<BenchApp> app;
  if (warm) start_to_first_frame(app, cache.path);  // leaves the cache filled
  app.reset();
  Timings t;
  for (auto _ : state) {
    if (!warm) fs::remove_all(cache.path);
    t.time([&] { start_to_first_frame(app, cache.path); });
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
  report_against(state, t.median(), 100, 1.0);
}
BENCHMARK(BM_StartupToFirstFrame)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace brenvale
