// The gallery opening on 500 saved logos of 1080 × 1080 (JPEG, every tenth a PNG) in the app
// as `brenvale drive` runs it, against ImageMagick's montage making a contact sheet of the same
// 500 pictures at the gallery's tile size. The gallery runs in a process of its own (this
// program again, on its one benchmark), so the peak memory measured is the app's alone.
// Goals: a peak under montage's (aim 150 MB), the first row of tiles within 0.2 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchApp.hpp"
#include "BenchFolder.hpp"
#include "gallery/MyCreationManager.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/system/GallerySaver.hpp"
#include "screens/Backevent.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using Wall = std::chrono::steady_clock;

constexpr int kLogos = 500;
constexpr int kSide = 1080;
constexpr int kKinds = 10;            // distinct pictures, repeated through the album
constexpr std::size_t kFirstRow = 4;  // the gallery's grid has four columns
constexpr const char* kMontage = "/usr/bin/montage";
constexpr const char* kTime = "/usr/bin/time";
// Set in the run of the gallery alone: its album, and where it writes what it measured.
constexpr const char* kAlbumVariable = "BRENVALE_BENCH_GALLERY_ALBUM";
constexpr const char* kReportVariable = "BRENVALE_BENCH_GALLERY_REPORT";

std::string in_quotes(const fs::path& p) {
  return "'" + p.string() + "'";
}

// A logo-like picture: a two-colour gradient, a disc and a bar, in colours of its own.
Texture logo(int kind) {
  Texture t(kSide, kSide, PixelFormat::RGB24);
  const int r = 40 + kind * 20, g = 200 - kind * 15, b = 90 + kind * 9;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2, dy = y - kSide / 2 + kind * 8;
      const bool disc = dx * dx + dy * dy < (300 + kind * 10) * (300 + kind * 10);
      const bool bar = y > 820 && y < 900 && x > 120 && x < 960;
      const auto shade = static_cast<std::uint8_t>(y * 255 / kSide);
      Color32 c{shade, static_cast<std::uint8_t>(255 - shade), 60, 255};
      if (disc)
        c = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
             static_cast<std::uint8_t>(b), 255};
      if (bar) c = {255, 176, static_cast<std::uint8_t>((x * 7) & 255), 255};
      t.set_pixel(x, y, c);
    }
  }
  return t;
}

void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The album as saves name their files: "Logo.jpg", "Logo 1.jpg" ..., every tenth a PNG.
void write_album(const fs::path& album) {
  fs::create_directories(album);
  for (int kind = 0; kind < kKinds; ++kind) {
    const Texture picture = logo(kind);
    const std::vector<std::uint8_t> jpeg = ImageCodec::encode_jpeg(picture, 100).value();
    const std::vector<std::uint8_t> png = ImageCodec::encode_png(picture).value();
    for (int i = kind; i < kLogos; i += kKinds) {
      const bool as_png = i % 10 == 9;
      const std::string stem = i == 0 ? "Logo" : "Logo " + std::to_string(i);
      write(album / (stem + (as_png ? ".png" : ".jpg")), as_png ? png : jpeg);
    }
  }
}

// The process's peak resident memory so far, in MB (the kernel's high-water mark).
double peak_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

double ms_since(Wall::time_point start) {
  return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
}

// The run of the gallery alone: the app started and settled, then the gallery opened on the
// album until every tile is made and the chosen picture is in the large view.
void BM_GalleryOpeningAlone(benchmark::State& state) {
  const fs::path given = std::getenv(kAlbumVariable);
  std::ofstream report(std::getenv(kReportVariable));
  BenchApp app;
  Engine& engine = app.engine();
  app.settle();
  const fs::path album = engine.service<GallerySaver>()->album_folder(MyCreationManager::kAlbum);
  fs::create_directories(album.parent_path());
  fs::create_directory_symlink(given, album);
  engine.service<Preferences>()->set_string("path", (album / "Logo.jpg").string());
  auto* gallery = engine.find_component<MyCreationManager>(true);
  if (!gallery || !gallery->imagcontenttransform) {
    state.SkipWithError("the editor has no gallery");
    return;
  }
  const Node& tiles = *gallery->imagcontenttransform;
  const double before = peak_mb();
  for (auto _ : state) {
    const auto start = Wall::now();
    const auto give_up = start + std::chrono::seconds(120);
    double first_row = 0;
    int frames = 0;
    gallery->listfiles();
    while (Backevent::STATUS != Backevent::MYCREATION && Wall::now() < give_up) {
      engine.frame();
      ++frames;
      if (first_row == 0 && tiles.child_count() >= kFirstRow) first_row = ms_since(start);
    }
    const double all = ms_since(start);
    for (int i = 0; i < 30; ++i) engine.frame();  // the large view's picture lands
    const TexturePtr tile =
        tiles.child_count() ? tiles.child(0)->get_component<RawImageView>()->texture() : nullptr;
    report << first_row << " " << all << " " << before << " " << peak_mb() << " " << frames << " "
           << tiles.child_count() << " " << (tile ? tile->width() : 0) << "\n";
  }
}

struct Opening {
  double first_row_ms = 0, all_ms = 0, before_mb = 0, peak_mb = 0, frames = 0, tiles = 0,
         tile_px = 0;
};

// This program again, on the gallery's run alone; false when it failed.
bool open_alone(const fs::path& album, const fs::path& report_file, Opening& out) {
  const std::string command = std::string(kAlbumVariable) + "=" + in_quotes(album) + " " +
                              kReportVariable + "=" + in_quotes(report_file) + " " +
                              in_quotes(fs::read_symlink("/proc/self/exe")) +
                              " --benchmark_filter='^BM_GalleryOpeningAlone/' >/dev/null";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream report(report_file);
  return static_cast<bool>(report >> out.first_row_ms >> out.all_ms >> out.before_mb >>
                           out.peak_mb >> out.frames >> out.tiles >> out.tile_px);
}

// montage's peak memory (MB, as GNU time reports it) and time (ms) for the contact sheet: each
// picture shrunk to the tile's size as it is read (montage's own way for many large pictures;
// read whole first, 500 of them exhaust its pixel cache), 20 to a row.
bool montage(const fs::path& album, const fs::path& folder, int tile_px, double& mb, double& ms) {
  const std::string side = std::to_string(tile_px);
  const std::string command = std::string(kTime) + " -f %M -o " + in_quotes(folder / "rss") + " " +
                              kMontage + " " + in_quotes(album / ("*[" + side + "x" + side + "]")) +
                              " -tile 20x -geometry +4+4 " + in_quotes(folder / "sheet.jpg") +
                              " >/dev/null 2>&1";
  const auto start = Wall::now();
  if (std::system(command.c_str()) != 0) return false;
  ms = ms_since(start);
  double kb = 0;
  std::ifstream(folder / "rss") >> kb;
  mb = kb / 1024;
  return kb > 0;
}

void BM_GalleryOfFiveHundredAgainstMontage(benchmark::State& state) {
  if (!fs::exists(kMontage) || !fs::exists(kTime)) {
    state.SkipWithError("ImageMagick's montage or GNU time is not installed");
    return;
  }
  BenchFolder folder("gallery");
  const fs::path album = folder.path / "album";
  write_album(album);
  for (auto _ : state) {
    Opening ours;
    if (!open_alone(album, folder.path / "report", ours)) {
      state.SkipWithError("the gallery's own run failed");
      return;
    }
    double montage_mb = 0, montage_ms = 0;
    if (!montage(album, folder.path, static_cast<int>(ours.tile_px), montage_mb, montage_ms)) {
      state.SkipWithError("montage failed");
      return;
    }
    state.counters["tiles"] = ours.tiles;
    state.counters["tile_px"] = ours.tile_px;
    state.counters["frames"] = ours.frames;
    state.counters["before_MB"] = ours.before_mb;  // the app before the gallery opens
    state.counters["peak_MB"] = ours.peak_mb;
    state.counters["montage_MB"] = montage_mb;
    state.counters["MB_ratio"] = ours.peak_mb / montage_mb;
    state.counters["MB_goal"] = 1;
    state.counters["first_row_ms"] = ours.first_row_ms;
    state.counters["first_row_goal_ms"] = 200;
    state.counters["all_ms"] = ours.all_ms;
    state.counters["montage_ms"] = montage_ms;
    state.counters["all_ratio"] = ours.all_ms / montage_ms;
  }
}
BENCHMARK(BM_GalleryOfFiveHundredAgainstMontage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Only in the run that the benchmark above starts.
[[maybe_unused]] const bool kAloneRegistered = [] {
  if (!std::getenv(kAlbumVariable) || !std::getenv(kReportVariable)) return false;
  benchmark::RegisterBenchmark("BM_GalleryOpeningAlone", BM_GalleryOpeningAlone)->Iterations(1);
  return true;
}();

}  // namespace
}  // namespace brenvale
