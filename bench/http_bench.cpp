// A category download: 50 pictures from a loopback server, all requested at once, polled
// once per millisecond as a fast frame loop would.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/net/HttpClient.hpp"

namespace brenvale {

// Serves one generated PNG from a server on its own thread and times how long HttpClient takes to
// finish 50 fetches of it. Server and client are set up once, before the loop, so their start
// falls outside the timing. The 50 URLs differ by number, 1 to 50, but the route answers each with
// the same bytes.
static std::string logo_png() {
  Texture t(256, 256, PixelFormat::RGBA32);
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) {
      t.set_pixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255});
    }
  }
  auto encoded = ImageCodec::encode_png(t);
  return {reinterpret_cast<const char*>(encoded->data()), encoded->size()};
}

static void BM_FiftyPicturesInFlight(benchmark::State& state) {
  std::string png = logo_png();
  httplib::Server server;
  server.Get(R"(/quenmar/Fire/Fire(\d+)\.png)",
             [&png](const auto&, auto& res) { res.set_content(png, "image/png"); });
  server.set_tcp_nodelay(true);  // else Nagle and delayed ACKs measure 40 ms stalls
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  std::string base = "http://127.0.0.1:" + std::to_string(port) + "/quenmar/Fire/Fire";

  HttpClient client;
  for (auto _ : state) {
    std::vector<HttpRequestPtr> requests;
    for (int i = 1; i <= 50; ++i)
      requests.push_back(client.get_texture(base + std::to_string(i) + ".png"));
    std::size_t done = 0;
    while (done < requests.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      client.poll();
      // Each pass recounts the whole list, so the sum starts at 0 again; adding on would count a
      // finished request once per poll.
      done = 0;
      for (const auto& r : requests) done += r->is_done();
    }
    for (const auto& r : requests) {
      if (!r->ok()) state.SkipWithError(r->error().c_str());
    }
  }
  server.stop();
  thread.join();
}
// Real time, because the main thread's CPU time leaves out its sleeps and the server thread's
// work.
BENCHMARK(BM_FiftyPicturesInFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace brenvale
