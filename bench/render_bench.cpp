// The rasteriser alone: a picture drawn unrotated (the fast textured span) and turned (each
// pixel sampled through Texture::sample), the size of the editor's emblem at 1080 x 1920.
#include <benchmark/benchmark.h>

#include "platform/engine/render/Renderer.hpp"

namespace brenvale {

namespace {
// An emblem-like picture: opaque middle, soft ring, transparent corners.
Texture emblem() {
  Texture t(512, 512, PixelFormat::RGBA32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      int d = (x - 256) * (x - 256) + (y - 256) * (y - 256);
      auto a = static_cast<std::uint8_t>(d < 200 * 200 ? 255 : d < 230 * 230 ? 120 : 0);
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2), 90, a});
    }
  return t;
}

void draw_emblem(benchmark::State& state, float degrees) {
  static const Texture picture = emblem();
  Renderer r;
  r.resize(1080, 1920);
  BoxStyle st = BoxStyle::solid({1, 1, 1, 1});
  st.texture = &picture;
  const Mat4 world = Mat4::trs({270.4f, 690.7f, 0}, Quaternion::euler({0, 0, degrees}), {2, 2, 1});
  for (auto _ : state) {
    r.clear();
    r.draw_box(world, {0, 0, 270, 270}, st);
    benchmark::DoNotOptimize(r.target().data());
  }
}
}  // namespace

static void BM_EmblemDrawnUnrotated(benchmark::State& state) {
  draw_emblem(state, 0);
}
BENCHMARK(BM_EmblemDrawnUnrotated)->Unit(benchmark::kMillisecond);

static void BM_EmblemDrawnTurned(benchmark::State& state) {
  draw_emblem(state, 10);
}
BENCHMARK(BM_EmblemDrawnTurned)->Unit(benchmark::kMillisecond);

}  // namespace brenvale
