// Cost of the logo text: a rebuild of a 32-character label (glyphs cached), and a full
// 1080 x 1920 frame with a large label against an empty frame.
#include <benchmark/benchmark.h>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"

namespace brenvale {

namespace {

constexpr const char* kLobster = "/usr/share/fonts/opentype/lobster/lobster.otf";

// A full-size screen with one label, or none when font_size is 0.
struct LabelScreen {
  explicit LabelScreen(const std::string& text, float font_size) {
    engine.register_screen(0, "bench", [&](Node& root) {
      if (font_size <= 0) return;
      Node& n = root.create_child("Label");
      n.rect().place({0.5f, 0.5f}, {0, 0}, {1000, 600});
      label = &n.add_component<RichTextLabel>();
      label->set_font(engine.fonts().load(kLobster).value_or(nullptr));
      label->set_font_size(font_size);
      label->set_color_gradient(std::make_shared<ColorGradient>(
          ColorGradient::vertical({1, 0.8f, 0.1f, 1}, {0.9f, 0.2f, 0.1f, 1})));
      label->set_text(text);
    });
    engine.load_screen(0);
    engine.frame();  // renders and caches the glyphs
    if (label) label->material()->set_color("_OutlineColor", {0, 0, 0, 1});
  }
  Engine engine;
  RichTextLabel* label = nullptr;
};

const std::string k32 = "BRENVALE LOGO STUDIO GAMING 2024";

}  // namespace

static void BM_RebuildLabel32(benchmark::State& state) {
  LabelScreen s(k32, 80);
  for (auto _ : state) {
    s.label->set_properties_changed(true);
    s.label->force_mesh_update();
    benchmark::DoNotOptimize(s.label->text_info().meshes[0].vertices.data());
  }
}
BENCHMARK(BM_RebuildLabel32);

static void BM_FrameEmpty(benchmark::State& state) {
  LabelScreen s("", 0);
  for (auto _ : state) {
    s.engine.mark_dirty();
    s.engine.frame();
  }
}
BENCHMARK(BM_FrameEmpty)->Unit(benchmark::kMillisecond);

static void BM_FrameLargeLabel(benchmark::State& state) {
  LabelScreen s("LOGO TEXT", static_cast<float>(state.range(0)));
  for (auto _ : state) {
    s.engine.mark_dirty();
    s.engine.frame();
  }
}
BENCHMARK(BM_FrameLargeLabel)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace brenvale
