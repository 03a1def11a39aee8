// Saving and screenshotting the editor's picture (1080 x 1920) against a bare TurboJPEG
// encode of the same pixels, and against ImageMagick's convert writing the same picture
// (a whole process, as a user would run it; skipped when it is not installed). The save's
// fitted Huffman tables cost libjpeg a second pass over the picture; it runs on the saver's
// worker, so what counts is that it stays a small multiple of the one pass, for a smaller file.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchApp.hpp"
#include "BenchFolder.hpp"
#include "Ratio.hpp"
#include "platform/services/media/ImageCodec.hpp"

namespace brenvale {

namespace {

constexpr const char* kConvert = "/usr/bin/convert";

// The settled editor's frame, taken once for every benchmark here.
const Texture& editor_picture() {
  static const Texture picture = [] {
    BenchApp app({.width = 1080, .height = 1920});
    app.settle();
    return app.engine().frame_buffer();
  }();
  return picture;
}

// TurboJPEG as it comes: quality 100, 4:4:4, no extra pass; the file's size.
std::size_t bare_turbojpeg(const Texture& t) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  int format = t.format() == PixelFormat::RGB24 ? TJPF_RGB : TJPF_RGBA;
  tjCompress2(tj, t.data(), t.width(), 0, t.height(), format, &out, &size, TJSAMP_444, 100, 0);
  benchmark::DoNotOptimize(out);
  tjFree(out);
  tjDestroy(tj);
  return size;
}

// convert reading the raw pixels from a file and writing the given file.
struct ConvertRun {
  BenchFolder folder{"codec"};
  std::filesystem::path raw = folder.path / "picture.rgba";
  std::string command;
  explicit ConvertRun(const Texture& t, const char* out_name) {
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(t.data()), static_cast<long>(t.size_bytes()));
    auto out = folder.path / out_name;
    command = std::string(kConvert) + " -size " + std::to_string(t.width()) + "x" +
              std::to_string(t.height()) + " -depth 8 rgba:" + raw.string() +
              " -quality 100 -sampling-factor 1x1 " + out.string() + " 2>/dev/null";
  }
  void operator()() const { benchmark::DoNotOptimize(std::system(command.c_str())); }
};

}  // namespace

// TurboJPEG's one pass with the standard tables is the reference; size_ratio is our file's
// size over its.
static void BM_SaveJpeg(benchmark::State& state) {
  const Texture& picture = editor_picture();
  Timings t;
  std::size_t size = 0;
  for (auto _ : state) {
    t.time([&] { size = ImageCodec::encode_jpeg(picture, 100).value().size(); });
  }
  report_against(state, t.median(), median_ms([&] { bare_turbojpeg(picture); }), 3.5);
  state.counters["size_ratio"] =
      static_cast<double>(size) / static_cast<double>(bare_turbojpeg(picture));
}
BENCHMARK(BM_SaveJpeg)->Unit(benchmark::kMillisecond);

static void BM_ScreenshotPng(benchmark::State& state) {
  const Texture& picture = editor_picture();
  Timings t;
  for (auto _ : state) {
    t.time([&] { benchmark::DoNotOptimize(ImageCodec::encode_png(picture).value().data()); });
  }
  report_against(state, t.median(), median_ms([&] { bare_turbojpeg(picture); }), 0);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

// The reference is convert writing the same picture; the ratio is ours over convert's.
static void BM_SaveAgainstConvert(benchmark::State& state, const char* out_name, bool jpeg) {
  if (!std::filesystem::exists(kConvert)) {
    state.SkipWithError("ImageMagick's convert is not installed");
    return;
  }
  const Texture& picture = editor_picture();
  Timings t;
  for (auto _ : state) {
    t.time([&] {
      auto encoded = jpeg ? ImageCodec::encode_jpeg(picture, 100) : ImageCodec::encode_png(picture);
      benchmark::DoNotOptimize(encoded->data());
    });
  }
  ConvertRun convert(picture, out_name);
  report_against(state, t.median(), median_ms(convert, 3), 1.0);
}
BENCHMARK_CAPTURE(BM_SaveAgainstConvert, jpeg, "brenvale-bench.jpg", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveAgainstConvert, png, "brenvale-bench.png", false)
    ->Unit(benchmark::kMillisecond);

}  // namespace brenvale
