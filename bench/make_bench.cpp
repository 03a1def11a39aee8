// `brenvale make` for one logo at 1080 × 1080: its peak memory (maximum resident set, as GNU
// time reports it) against the 40 MB goal, and against ImageMagick's convert making a
// comparable logo in the same run, as a ratio; beside it the peak of a first make on the
// machine, which fills the glyph cache. Medians of five runs each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFolder.hpp"
#include "MakeCommands.hpp"

namespace brenvale {

namespace {

namespace fs = std::filesystem;
using namespace bench;

constexpr const char* kTime = "/usr/bin/time";
constexpr double kGoalMb = 40;
constexpr int kRuns = 5;

// The median peak of command over kRuns runs, in MB; 0 when a run fails. The command runs
// from a script file, so its own quotes stand as written.
double median_peak_mb(const std::string& command, const fs::path& folder) {
  const fs::path report = folder / "rss", script = folder / "command.sh";
  std::ofstream(script) << command << " >/dev/null 2>&1\n";
  const std::string timed =
      std::string(kTime) + " -f %M -o " + in_quotes(report) + " sh " + in_quotes(script);
  std::vector<double> mb;
  for (int i = 0; i < kRuns; ++i) {
    if (std::system(timed.c_str()) != 0) return 0;
    double kb = 0;
    std::ifstream(report) >> kb;
    mb.push_back(kb / 1024);
  }
  std::nth_element(mb.begin(), mb.begin() + kRuns / 2, mb.end());
  return mb[kRuns / 2];
}

}  // namespace

static void BM_MakeOneLogoPeakMemory(benchmark::State& state) {
  if (!fs::exists(kConvert) || !fs::exists(kFont) || !fs::exists(kTime)) {
    state.SkipWithError("ImageMagick's convert, the Bebas Neue font or GNU time is not installed");
    return;
  }
  BenchFolder folder("make-memory");
  const fs::path& f = folder.path;
  const std::string ours =
      our_make(f, "'Night Wolves' --preset Blaze -o " + in_quotes(f / "ours.png"));
  const std::string theirs =
      std::string(kConvert) + convert_logo("'Night Wolves'", in_quotes(f / "theirs.png"));
  const std::string first = "rm -rf " + in_quotes(f / "cache") + " && " + ours;
  const double first_mb = median_peak_mb(first, f);  // leaves the cache filled
  double ours_mb = 0;
  for (auto _ : state) ours_mb = median_peak_mb(ours, f);
  const double theirs_mb = median_peak_mb(theirs, f);
  if (ours_mb <= 0 || theirs_mb <= 0 || first_mb <= 0) {
    state.SkipWithError("a run failed");
    return;
  }
  state.counters["peak_MB"] = ours_mb;
  state.counters["goal_MB"] = kGoalMb;
  state.counters["goal_ratio"] = ours_mb / kGoalMb;
  state.counters["convert_MB"] = theirs_mb;
  state.counters["convert_ratio"] = ours_mb / theirs_mb;
  state.counters["first_peak_MB"] = first_mb;
}
BENCHMARK(BM_MakeOneLogoPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace brenvale
