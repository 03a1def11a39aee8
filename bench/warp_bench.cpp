// The bend of a 32-character label in each mode and shape (rebuild, bend, push, as a new warp
// task does), and an idle frame of the editor screen.
#include <benchmark/benchmark.h>

#include "BenchApp.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {

constexpr WarpShape kWrapShapes[] = {WarpShape::Arc, WarpShape::Circle, WarpShape::Wave};

static void BM_Bend32(benchmark::State& state) {
  Engine engine;
  WarpTextExample* warp = nullptr;
  engine.register_screen(0, "bench", [&](Node& root) {
    Node& n = root.create_child("Text");
    n.rect().place({0.5f, 0.5f}, {0, 0}, {1000, 300});
    n.add_component<RichTextLabel>().set_text("BRENVALE LOGO STUDIO GAMING 2024");
    warp = &n.add_component<WarpTextExample>();
    warp->wrapcurv = WarpTextExample::default_curve();
    warp->wraptype = state.range(0) != 0;
    warp->wrap_shape = kWrapShapes[state.range(0) == 0 ? 0 : state.range(0) - 1];
    warp->CurveScale = 20;
  });
  engine.load_screen(0);
  engine.frame();  // starts the task and caches the glyphs
  for (auto _ : state) warp->startcurving();
  static constexpr const char* kLabels[] = {"deform", "wrap", "circle", "wave"};
  state.SetLabel(kLabels[state.range(0)]);
}
// 1 wrap mode's arc, 0 deform mode, then wrap mode's circle and wave.
BENCHMARK(BM_Bend32)->Arg(1)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

static void BM_EditorIdleFrame(benchmark::State& state) {
  BenchApp app;
  app.settle();
  Engine& engine = app.engine();
  for (auto _ : state) engine.frame();
  state.counters["drew"] = engine.drew_last_frame();
}
BENCHMARK(BM_EditorIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace brenvale
