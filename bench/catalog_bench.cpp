// The frames while a catalog of 60 000 categories arrives from a loopback server and the
// category row grows to its limit: each frame's time, the worst one and the median, against
// an idle frame of the same app in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "BenchApp.hpp"
#include "Ratio.hpp"
#include "catalog/AssetManager.hpp"
#include "platform/engine/scene/Node.hpp"
#include "server/AssetServer.hpp"

namespace brenvale {
namespace {

constexpr int kEntries = 60'000;

// A served folder with the catalog alone: every icon is a quick 404.
struct HugeCatalog {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("brenvale-bench-catalog-" + std::to_string(::getpid()));
  HugeCatalog() {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "catalog.json");
    out << R"({"assets":[)";
    for (int i = 0; i < kEntries; ++i)
      out << (i ? "," : "") << R"({"Name":"Category)" << i << R"(","Number":12,"locked":false})";
    out << "]}";
  }
  ~HugeCatalog() { std::filesystem::remove_all(dir); }
};

std::size_t row_size(Engine& engine) {
  auto* catalog = engine.find_component<AssetManager>(true);
  return catalog && catalog->categorytransform ? catalog->categorytransform->child_count() : 0;
}

void BM_FrameWhileAHugeCategoryRowGrows(benchmark::State& state) {
  HugeCatalog site;
  AssetServer server(site.dir, "127.0.0.1", 0, [](const std::string&) {});
  if (std::string why = server.start(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  Settings settings;
  settings.asset_host = server.address();
  BenchApp app({}, settings);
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

}  // namespace
}  // namespace brenvale
