// The rasteriser alone: a picture drawn unrotated and turned, the size of the editor's emblem
// at 1080 x 1920; and beside it pixman compositing the same bilinear box straight into a frame
// buffer, the peer our drawing (its edges and all) is held against.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <cstring>

#include "Ratio.hpp"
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

const Texture& picture() {
  static const Texture t = emblem();
  return t;
}

Mat4 emblem_world(float degrees) {
  return Mat4::trs({270.4f, 690.7f, 0}, Quaternion::euler({0, 0, degrees}), {2, 2, 1});
}

// One clear and one emblem drawn by the rasteriser.
class RasterisedEmblem {
 public:
  explicit RasterisedEmblem(float degrees) : world_(emblem_world(degrees)) {
    r_.resize(1080, 1920);
    st_.texture = &picture();
  }
  void draw() {
    r_.clear();
    r_.draw_box(world_, {0, 0, 270, 270}, st_);
    benchmark::DoNotOptimize(r_.target().data());
  }

 private:
  Renderer r_;
  BoxStyle st_ = BoxStyle::solid({1, 1, 1, 1});
  Mat4 world_;
};

// The same clear and box straight through pixman: the picture premultiplied once, a bilinear
// transform from frame pixels to texels, composited "over" within the box's bounds.
class PixmanEmblem {
 public:
  explicit PixmanEmblem(float degrees)
      : texels_(static_cast<std::size_t>(picture().width()) * picture().height()),
        frame_(std::size_t{1080} * 1920) {
    const Texture& t = picture();
    for (std::size_t i = 0; i < texels_.size(); ++i) {
      const std::uint8_t* p = t.data() + i * 4;
      const std::uint8_t px[4] = {static_cast<std::uint8_t>((p[0] * p[3] + 127) / 255),
                                  static_cast<std::uint8_t>((p[1] * p[3] + 127) / 255),
                                  static_cast<std::uint8_t>((p[2] * p[3] + 127) / 255), p[3]};
      std::memcpy(&texels_[i], px, 4);
    }
    src_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, t.width(), t.height(), texels_.data(),
                                    t.width() * 4);
    dst_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1080, 1920, frame_.data(), 1080 * 4);
    // Frame pixels (rows from the top) to the box's local units, then to texels.
    const Mat4 inv = emblem_world(degrees).inverse();
    const double k = 512.0 / 270;
    auto fixed = [](double v) { return pixman_double_to_fixed(v); };
    const double a = inv.m[0][0], b = -inv.m[0][1], c = inv.m[0][1] * 1920 + inv.m[0][3];
    const double d = inv.m[1][0], e = -inv.m[1][1], f = inv.m[1][1] * 1920 + inv.m[1][3];
    pixman_transform_t m = {{{fixed(k * a), fixed(k * b), fixed(k * c)},
                             {fixed(-k * d), fixed(-k * e), fixed(512 - k * f)},
                             {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(src_, &m);
    pixman_image_set_filter(src_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The box's bounds on the frame: its corners through the world matrix.
    const Mat4 w = emblem_world(degrees);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec3 q : {Vec3{0, 0, 0}, Vec3{270, 0, 0}, Vec3{0, 270, 0}, Vec3{270, 270, 0}}) {
      const Vec3 s = w.multiply_point(q);
      x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
      y0 = std::min(y0, 1920 - s.y), y1 = std::max(y1, 1920 - s.y);
    }
    box_ = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1,
            static_cast<int>(y1 - y0) + 1};
  }
  ~PixmanEmblem() {
    pixman_image_unref(src_);
    pixman_image_unref(dst_);
  }
  PixmanEmblem(const PixmanEmblem&) = delete;
  PixmanEmblem& operator=(const PixmanEmblem&) = delete;

  void draw() {
    std::fill(frame_.begin(), frame_.end(), 0xff170f0fu);
    pixman_image_composite32(PIXMAN_OP_OVER, src_, nullptr, dst_, box_[0], box_[1], 0, 0, box_[0],
                             box_[1], box_[2], box_[3]);
    benchmark::DoNotOptimize(frame_.data());
  }

 private:
  std::vector<std::uint32_t> texels_, frame_;
  pixman_image_t* src_ = nullptr;
  pixman_image_t* dst_ = nullptr;
  std::array<int, 4> box_{};
};

void draw_emblem(benchmark::State& state, float degrees) {
  RasterisedEmblem emblem(degrees);
  for (auto _ : state) emblem.draw();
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

// Our clear and emblem against pixman's, alternated in one run; the goal leaves room for the
// edges, which we smooth from the box's distance field, and for our clear.
static void BM_EmblemAgainstPixman(benchmark::State& state) {
  const auto degrees = static_cast<float>(state.range(0));
  RasterisedEmblem ours(degrees);
  PixmanEmblem peer(degrees);
  Timings mine, theirs;
  for (auto _ : state) {
    mine.time([&] { ours.draw(); });
    theirs.time([&] { peer.draw(); });
  }
  report_against(state, mine.median(), theirs.median(), 1.5);
}
BENCHMARK(BM_EmblemAgainstPixman)
    ->ArgNames({"degrees"})
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace brenvale
