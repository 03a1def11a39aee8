// A batch of 200 logos at 1080 × 1080, `brenvale make --batch` on its default workers against
// ImageMagick making comparable logos (a gradient, the emblem, an outlined name) one process
// per row, as many at once as there are cores. Goal: ours in at most a fifth of its time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFolder.hpp"
#include "Ratio.hpp"
#include "platform/core/Cores.hpp"

namespace brenvale {

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 200;
constexpr const char* kConvert = "/usr/bin/convert";
constexpr const char* kFont = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
const std::string kEmblem = BRENVALE_SOURCE_DIR "/assets/builtin/emblem3.png";

std::string in_quotes(const fs::path& p) {
  return "'" + p.string() + "'";
}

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
      "HOME=" + in_quotes(f / "home") + " XDG_DATA_HOME=" + in_quotes(f / "data") +
      " XDG_CACHE_HOME=" + in_quotes(f / "cache") + " XDG_CONFIG_HOME=" + in_quotes(f / "config") +
      " " BRENVALE_BINARY + " make --batch " + in_quotes(f / "rows.csv") + " -o " +
      in_quotes(f / "ours") + " --preset Blaze --emblem Builtin:3 >/dev/null";
  const std::string theirs =
      "mkdir -p " + in_quotes(f / "theirs") + " && xargs -d '\\n' -P " +
      std::to_string(usable_cores()) + " -I{} " + kConvert +
      " -size 1080x1080 gradient:'#26264a'-'#0b0b18' \\( " + in_quotes(kEmblem) +
      " -resize 760x760 \\) -gravity center -geometry +0-90 -composite -font " + kFont +
      " -pointsize 170 -fill '#ffb000' -stroke '#1a0800' -strokewidth 7 -annotate +0+370 '{}' " +
      in_quotes(f / "theirs") + "/'{}.png' < " + in_quotes(f / "rows.txt");
  double ours_ms = 0;
  for (auto _ : state) ours_ms = run_ms(ours);
  report_against(state, ours_ms, run_ms(theirs), 0.2);
}
BENCHMARK(BM_BatchAgainstImageMagick)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace brenvale
