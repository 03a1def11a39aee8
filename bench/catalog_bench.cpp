// The frames while a catalog of 60 000 categories arrives from a loopback server and the
// category row grows to its limit: each frame's time, the worst one and the median, against
// an idle frame of the same app in the same run. And a category of 500 pictures listed: the
// time until every picture is in and every button near the list's view shows it, against the
// time the same 500 downloads take alone in the same run, and the process's memory peak
// meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchApp.hpp"
#include "BenchFolder.hpp"
#include "Ratio.hpp"
#include "catalog/AssetManager.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "server/AssetServer.hpp"

namespace brenvale {
namespace {

constexpr int kEntries = 60'000;

// A served folder with the catalog alone: every icon is a quick 404.
struct HugeCatalog {
  BenchFolder folder{"bench-catalog"};
  const std::filesystem::path& dir = folder.path;
  HugeCatalog() {
    std::ofstream out(dir / "catalog.json");
    out << R"({"assets":[)";
    for (int i = 0; i < kEntries; ++i)
      out << (i ? "," : "") << R"({"Name":"Category)" << i << R"(","Number":12,"locked":false})";
    out << "]}";
  }
};

std::size_t row_size(Engine& engine) {
  auto* catalog = engine.find_component<AssetManager>(true);
  return catalog && catalog->categorytransform ? catalog->categorytransform->child_count() : 0;
}

// The app with its catalog served from dir by a loopback server of its own.
struct ServedApp {
  AssetServer server;
  std::string why;  // why the server did not start, "" when it did
  std::optional<BenchApp> app;

  explicit ServedApp(const std::filesystem::path& dir, EngineOptions options = {})
      : server(dir, "127.0.0.1", 0, [](const std::string&) {}), why(server.start().error()) {
    if (!why.empty()) return;
    Settings settings;
    settings.asset_host = server.address();
    app.emplace(options, settings);
  }
};

void BM_FrameWhileAHugeCategoryRowGrows(benchmark::State& state) {
  HugeCatalog site;
  ServedApp served(site.dir);
  if (!served.app) {
    state.SkipWithError(served.why.c_str());
    return;
  }
  BenchApp& app = *served.app;
  Engine& engine = app.engine();
  const std::size_t full = AssetManager::kMostCategories + 1;  // and the built-in one
  for (auto _ : state) {
    std::vector<double> growing;  // ms of each frame while the row grows
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (row_size(engine) <= 1 && std::chrono::steady_clock::now() < give_up) {
      engine.frame();  // start-up, until the catalog has arrived
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (row_size(engine) < full && std::chrono::steady_clock::now() < give_up) {
      const auto start = std::chrono::steady_clock::now();
      engine.frame();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      growing.push_back(took.count());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the downloads' real time
    }
    app.settle();
    std::sort(growing.begin(), growing.end());
    state.counters["frames"] = static_cast<double>(growing.size());
    state.counters["median_ms"] = growing.empty() ? 0 : growing[growing.size() / 2];
    state.counters["worst_ms"] = growing.empty() ? 0 : growing.back();
    state.counters["buttons"] = static_cast<double>(row_size(engine) - 1);
    state.counters["idle_ms"] = median_ms([&] { engine.frame(); }, 60);
  }
}
BENCHMARK(BM_FrameWhileAHugeCategoryRowGrows)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kPictures = 500;
constexpr double kMemoryGoalMb = 150;

// One category of kPictures pictures, the sample catalog's own (512 x 512 PNGs) over and over.
struct BigCategory {
  BenchFolder folder{"bench-category"};
  BigCategory() {
    namespace fs = std::filesystem;
    std::vector<fs::path> samples;
    for (const auto& e :
         fs::recursive_directory_iterator(BRENVALE_SOURCE_DIR "/assets/server/quenmar"))
      if (e.path().extension() == ".png" && e.path().filename() != "icon.png")
        samples.push_back(e.path());
    std::sort(samples.begin(), samples.end());
    const fs::path dir = folder.path / "quenmar" / "Big";
    fs::create_directories(dir);
    fs::copy_file(samples.front(), dir / "icon.png");
    for (int i = 1; i <= kPictures; ++i)
      fs::copy_file(samples[static_cast<std::size_t>(i) % samples.size()],
                    dir / ("Big" + std::to_string(i) + ".png"));
    std::ofstream(folder.path / "catalog.json")
        << R"({"assets":[{"Name":"Big","Number":)" << kPictures << "}]}";
  }
};

// The process's resident memory in MB: its peak since the last reset_peak(), or now.
double memory_mb(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stod(line.substr(std::string(field).size())) / 1024;
  return 0;
}
void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

Node* child_named(Node& parent, const std::string& name) {
  Node* found = nullptr;
  parent.for_each_child([&](Node& c) {
    if (c.name() == name) found = &c;
  });
  return found;
}

// Every button made, and each with its picture in (shown when near the view).
bool listed(const AssetManager& catalog) {
  return catalog.assettransform->child_count() == static_cast<std::size_t>(kPictures) &&
         catalog.listed_pictures().waiting() == 0;
}

std::size_t pictures_shown(const AssetManager& catalog) {
  std::size_t n = 0;
  catalog.assettransform->for_each_child([&](Node& c) {
    auto* view = c.get_component<RawImageView>();
    n += view && view->texture() ? 1 : 0;
  });
  return n;
}

// The same files fetched as they are, kept, nothing decoded: what the listing waits for.
double downloads_alone_ms(const std::string& host) {
  HttpClient client;
  std::vector<HttpRequestPtr> requests;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= kPictures; ++i)
    requests.push_back(
        client.get_text("http://" + host + "/quenmar/Big/Big" + std::to_string(i) + ".png"));
  while (client.pending() > 0) {
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_ListAFiveHundredPictureCategory(benchmark::State& state) {
  BigCategory site;
  // The screen's width: the window the app opens (450 x 800) and a phone's.
  const int width = static_cast<int>(state.range(0));
  ServedApp served(site.folder.path, EngineOptions{.width = width, .height = width * 16 / 9});
  if (!served.app) {
    state.SkipWithError(served.why.c_str());
    return;
  }
  BenchApp& app = *served.app;
  Engine& engine = app.engine();
  AssetManager* catalog = nullptr;  // once the editor has been built
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  Node* big = nullptr;
  while (!big && std::chrono::steady_clock::now() < give_up) {
    engine.frame();
    catalog = engine.find_component<AssetManager>(true);
    big = catalog && catalog->categorytransform ? child_named(*catalog->categorytransform, "Big")
                                                : nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!big) {
    state.SkipWithError("the category never arrived");
    return;
  }
  app.settle();
  for (auto _ : state) {
    const double before_mb = memory_mb("VmRSS:");
    reset_peak();
    const auto start = std::chrono::steady_clock::now();
    big->get_component<Button>()->click();
    int frames = 0;
    for (; !listed(*catalog) && std::chrono::steady_clock::now() < give_up; ++frames) {
      engine.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double listed_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double peak_mb = memory_mb("VmHWM:");
    const double alone_ms = downloads_alone_ms(served.server.address());
    state.counters["buttons"] = static_cast<double>(catalog->assettransform->child_count());
    state.counters["textures"] = static_cast<double>(pictures_shown(*catalog));
    state.counters["listed_ms"] = listed_ms;
    state.counters["frames"] = frames;
    state.counters["downloads_ms"] = alone_ms;
    state.counters["time_ratio"] = listed_ms / alone_ms;
    state.counters["before_MB"] = before_mb;
    state.counters["peak_MB"] = peak_mb;
    state.counters["memory_ratio"] = peak_mb / kMemoryGoalMb;
    state.counters["pictures_MB"] = static_cast<double>(catalog->picture_bytes()) / (1 << 20);
  }
}
BENCHMARK(BM_ListAFiveHundredPictureCategory)
    ->Arg(450)
    ->Arg(1080)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brenvale
