// A batch of 200 logos at 1080 × 1080, `brenvale make --batch` on its default workers against
// ImageMagick making comparable logos (a gradient, the emblem, an outlined name) one process
// per row, as many at once as there are cores. Goal: ours in at most a fifth of its time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFolder.hpp"
#include "MakeCommands.hpp"
#include "Ratio.hpp"
#include "platform/core/Cores.hpp"

namespace brenvale {

namespace {

namespace fs = std::filesystem;

using namespace bench;

constexpr int kRows = 200;

// The rows' names, as a CSV for the batch and one per line for xargs.
void write_names(const fs::path& folder) {
  static const char* kNames[] = {"Night Wolves", "Red Dragons", "Skull Crew", "Iron Knights", "Q",
                                 "Storm Riders", "Ravens",      "Viper Squad"};
  std::ofstream csv(folder / "rows.csv"), lines(folder / "rows.txt");
  csv << "text\n";
  for (int i = 0; i < kRows; ++i) {
    const std::string name = std::string(kNames[i % 8]) + " " + std::to_string(i);
    csv << name << "\n";
    lines << name << "\n";
  }
}

double run_ms(const std::string& command) {
  return median_ms(
      [&] {
        if (std::system(command.c_str()) != 0) std::abort();
      },
      3);
}

}  // namespace

static void BM_BatchAgainstImageMagick(benchmark::State& state) {
  if (!fs::exists(kConvert) || !fs::exists(kFont)) {
    state.SkipWithError("ImageMagick's convert or the Bebas Neue font is not installed");
    return;
  }
  BenchFolder folder("batch");
  write_names(folder.path);
  const fs::path& f = folder.path;
  const std::string ours =
      our_make(f, "--batch " + in_quotes(f / "rows.csv") + " -o " + in_quotes(f / "ours") +
                      " --preset Blaze --emblem Builtin:3 >/dev/null");
  const std::string theirs = "mkdir -p " + in_quotes(f / "theirs") + " && xargs -d '\\n' -P " +
                             std::to_string(usable_cores()) + " -I{} " + kConvert +
                             convert_logo("'{}'", in_quotes(f / "theirs") + "/'{}.png'") + " < " +
                             in_quotes(f / "rows.txt");
  double ours_ms = 0;
  for (auto _ : state) ours_ms = run_ms(ours);
  report_against(state, ours_ms, run_ms(theirs), 0.2);
}
BENCHMARK(BM_BatchAgainstImageMagick)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace brenvale
