// The editor screen, built as the app builds it: a full redraw at 1080 x 1920 and 2160 x 3840, and
// a frame in which a person drags the bend slider (the text bends, the slider and its value change)
// at 1080 x 1920 and at 2160 x 3840, against its budget (8 ms and 30 ms on one core), drawn only
// where it changed and, beside it, drawn whole. Times are wall-clock medians (a frame may draw
// its bands on several threads), each after frames that warm the caches, over at least a few
// hundred frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "BenchApp.hpp"
#include "Ratio.hpp"
#include "platform/engine/ui/Slider.hpp"

namespace brenvale {

namespace {

// Frames drawn before the timed ones: glyphs, prepared pictures and band renderers all made.
constexpr int kWarmUpFrames = 20;
// Seconds of timed frames for each case, enough for a median that holds from run to run.
constexpr double kSeconds = 3;

double budget_ms(int width) {
  return width <= 1080 ? 8 : 30;
}

// The median against the budget, in the console beside the counters.
void report_budget(benchmark::State& state, double median_ms, int width) {
  char label[64];
  std::snprintf(label, sizeof label, "median %.2f ms of %.0f ms", median_ms, budget_ms(width));
  state.SetLabel(label);
  report_against(state, median_ms, budget_ms(width), 1.0);
}

// The editor at its styling step with the warp drop-down open, its bend slider at hand.
class WarpPanelOpen {
 public:
  explicit WarpPanelOpen(int width, bool partial_redraw)
      : app_({.width = width, .height = width * 16 / 9, .partial_redraw = partial_redraw}) {
    app_.settle();
    tap("Editor/TopBar/Next");
    for (int i = 0; i < 40; ++i) engine().frame();  // the step's slide
    tap("Editor/Styling/WarpHeader");
    app_.settle();
    Node* n = engine().find("Editor/Styling/WarpDrop/Warp/Bend/Slider");
    bend_ = n ? n->get_component<Slider>() : nullptr;
    if (!bend_ || !n->live()) throw std::runtime_error("the bend slider is not shown");
  }

  Engine& engine() { return app_.engine(); }
  // One frame of the drag: the slider has moved a step since the last.
  void drag_frame() {
    step_ = (step_ + 1) % 40;
    bend_->set_value(-20.0f + static_cast<float>(step_));
    engine().frame();
  }

 private:
  void tap(const std::string& path) {
    Node* n = engine().find(path);
    if (!n) throw std::runtime_error("no node " + path);
    Vec3 p = n->rect().world_matrix().multiply_point(
        {n->rect().rect().center().x, n->rect().rect().center().y, 0});
    engine().post_input({InputEvent::Kind::TouchDown, 0, {p.x, p.y}});
    engine().frame();
    engine().post_input({InputEvent::Kind::TouchUp, 0, {p.x, p.y}});
    engine().frame();
  }

  BenchApp app_;
  Slider* bend_ = nullptr;
  int step_ = 0;
};

}  // namespace

// A whole frame (start, resize, every export and capture draw one) against its budget.
static void BM_FullFrameDraw(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  BenchApp app({.width = width, .height = width * 16 / 9});
  app.settle();
  Engine& engine = app.engine();
  auto whole_frame = [&] {
    engine.mark_dirty();
    engine.frame();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) whole_frame();
  Timings t;
  for (auto _ : state) t.time(whole_frame);
  report_budget(state, t.median(), width);
}
BENCHMARK(BM_FullFrameDraw)
    ->ArgNames({"width"})
    ->Arg(1080)
    ->Arg(2160)
    ->MinTime(kSeconds)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The reference is the budget itself, so the ratio reads as the share of it spent. Argument 1
// is 0 for the frame drawn whole, as it was before partial redraws.
static void BM_ChangingFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  WarpPanelOpen editor(width, state.range(1) != 0);
  for (int i = 0; i < kWarmUpFrames; ++i) editor.drag_frame();
  Timings t;
  for (auto _ : state) t.time([&] { editor.drag_frame(); });
  report_budget(state, t.median(), width);
}
BENCHMARK(BM_ChangingFrame)
    ->ArgNames({"width", "partial"})
    ->Args({1080, 1})
    ->Args({2160, 1})
    ->Args({1080, 0})
    ->Args({2160, 0})
    ->MinTime(kSeconds)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace brenvale
