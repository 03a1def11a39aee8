// The bend of a 32-character label in each mode (rebuild, bend, push, as a new warp task
// does), and an idle frame of the editor screen.
#include <benchmark/benchmark.h>

#include "app/shell/App.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {

static void BM_Bend32(benchmark::State& state) {
  Engine engine;
  WarpTextExample* warp = nullptr;
  engine.register_screen(0, "bench", [&](Node& root) {
    Node& n = root.create_child("Text");
    n.rect().place({0.5f, 0.5f}, {0, 0}, {1000, 300});
    n.add_component<RichTextLabel>().set_text("BRENVALE LOGO STUDIO GAMING 2024");
    warp = &n.add_component<WarpTextExample>();
    warp->wrapcurv = WarpTextExample::default_curve();
    warp->wraptype = state.range(0) == 1;
    warp->CurveScale = 20;
  });
  engine.load_screen(0);
  engine.frame();  // starts the task and caches the glyphs
  for (auto _ : state) warp->startcurving();
  state.SetLabel(state.range(0) == 1 ? "wrap" : "deform");
}
BENCHMARK(BM_Bend32)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

static void BM_EditorIdleFrame(benchmark::State& state) {
  Engine engine;
  App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets");
  for (int i = 0; i < 3; ++i) engine.frame();
  for (auto _ : state) engine.frame();
  state.counters["drew"] = engine.drew_last_frame();
}
BENCHMARK(BM_EditorIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace brenvale
