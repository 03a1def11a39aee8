// The HTTP client against a real cpp-httplib server on 127.0.0.1, on an ephemeral port.
#include "platform/services/net/HttpClient.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DebugLog.hpp"
#include "platform/core/TaskScheduler.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

using namespace std::chrono_literals;

constexpr auto kGuard = 10s;  // only a hung test ever gets near this

std::string bytes_of(const EncodedImage& image) {
  return {reinterpret_cast<const char*>(image->data()), image->size()};
}

std::string png_picture() {
  Texture t(3, 2, PixelFormat::RGBA32);
  t.fill({10, 20, 30, 255});
  t.set_pixel(2, 1, {200, 100, 50, 128});
  return bytes_of(ImageCodec::encode_png(t));
}

std::string jpeg_picture() {
  Texture t(16, 8, PixelFormat::RGB24);
  t.fill({0, 128, 255, 255});
  return bytes_of(ImageCodec::encode_jpeg(t, 95));
}

// Runs a server in its own thread until stopped; handlers that wait can be released.
class LoopbackServer {
 public:
  explicit LoopbackServer(httplib::Server& server) : server_(server) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test process
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};

struct HttpClientTest : ::testing::Test {
  std::string png = png_picture();
  std::string jpeg = jpeg_picture();
  std::string big = std::string(10'000, 'x');

  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;        // lets waiting handlers answer
  bool stream_started = false;  // /stream sent its first piece
  bool stream_closed = false;   // /stream found its client gone
  std::atomic<int> active{0};
  std::atomic<int> most_active{0};

  httplib::Server server;
  std::unique_ptr<LoopbackServer> loopback;

  void SetUp() override {
    server.Get("/text", [](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
    server.Get("/missing", [](const auto&, auto& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server.Get("/slow", [this](const auto&, auto& res) {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, kGuard, [this] { return released; });
      res.set_content("late", "text/plain");
    });
    server.Get("/big", [this](const auto&, auto& res) { res.set_content(big, "text/plain"); });
    server.Get("/big-chunked", [this](const auto&, auto& res) { serve_chunked(res, big); });
    server.Get("/picture.png",
               [this](const auto&, auto& res) { res.set_content(png, "image/png"); });
    server.Get("/picture.jpg",
               [this](const auto&, auto& res) { res.set_content(jpeg, "image/jpeg"); });
    server.Get("/truncated.png", [this](const auto&, auto& res) {
      res.set_content(png.substr(0, png.size() / 2), "image/png");
    });
    server.Get(R"(/n/(\d+))", [this](const auto& req, auto& res) { count_visit(req, res); });
    server.Get(R"(/loop/(\d+))", [](const auto& req, auto& res) {
      res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1]) + 1));
    });
    server.Get("/stream", [this](const auto&, auto& res) { serve_stream(res); });
    loopback = std::make_unique<LoopbackServer>(server);
  }

  void TearDown() override {
    release();
    loopback.reset();
  }

  void release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }

  static void serve_chunked(httplib::Response& res, const std::string& body) {
    res.set_chunked_content_provider("text/plain", [&body](size_t offset, httplib::DataSink& sink) {
      if (offset >= body.size()) {
        sink.done();
        return true;
      }
      return sink.write(body.data() + offset, std::min<size_t>(1000, body.size() - offset));
    });
  }

  void count_visit(const httplib::Request& req, httplib::Response& res) {
    int now = ++active;
    int seen = most_active.load();
    while (now > seen && !most_active.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(20ms);  // lets requests overlap
    --active;
    res.set_content(req.matches[1].str(), "text/plain");
  }

  // Sends pieces until the client hangs up, then reports it.
  void serve_stream(httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
      std::string piece(1000, 's');
      std::unique_lock lock(mutex);
      stream_started = true;
      changed.notify_all();
      while (!released) {
        lock.unlock();
        bool sent = sink.write(piece.data(), piece.size());
        std::this_thread::sleep_for(5ms);
        lock.lock();
        if (!sent) {
          stream_closed = true;
          changed.notify_all();
          return false;
        }
      }
      return false;
    });
  }

  // Waits for a server-side event; false when it never came.
  template <class Condition>
  bool server_saw(Condition condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kGuard, condition);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(loopback->port()) + path;
  }

  // Polls as the frame loop does until every request is done.
  static void finish(HttpClient& client, const std::vector<HttpRequestPtr>& requests) {
    auto deadline = std::chrono::steady_clock::now() + kGuard;
    auto all_done = [&] {
      return std::ranges::all_of(requests, [](const auto& r) { return r->is_done(); });
    };
    while (!all_done() && std::chrono::steady_clock::now() < deadline) {
      client.poll();
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(all_done()) << "requests never finished";
  }
  static void finish(HttpClient& client, const HttpRequestPtr& request) {
    finish(client, std::vector{request});
  }
};

TEST_F(HttpClientTest, TextArrives) {
  HttpClient client;
  auto request = client.get_text(url("/text"));
  EXPECT_FALSE(request->is_done());
  finish(client, request);
  EXPECT_TRUE(request->ok()) << request->error();
  EXPECT_EQ(request->result().status, 200);
  EXPECT_EQ(request->text(), "hello");
  EXPECT_EQ(request->error(), "");
}

TEST_F(HttpClientTest, NotFoundNamesTheStatus) {
  HttpClient client;
  auto request = client.get_text(url("/missing"));
  finish(client, request);
  EXPECT_FALSE(request->ok());
  EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(request->result().status, 404);
}

TEST_F(HttpClientTest, ResultArrivesOnlyThroughPoll) {
  HttpClient client;
  auto request = client.get_text(url("/text"));
  std::this_thread::sleep_for(50ms);  // the transfer may well be over by now
  EXPECT_FALSE(request->is_done());
  finish(client, request);
}

// The threads of this process.
std::size_t thread_count() {
  std::size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(HttpClient, AClientNeverAskedStartsNoThreadAndTheFirstRequestStartsItsWorker) {
  const std::size_t before = thread_count();
  HttpClient client;
  EXPECT_EQ(thread_count(), before);
  auto request = client.get_text("http://127.0.0.1:1/");
  EXPECT_GT(thread_count(), before);
  HttpClientTest::finish(client, request);
  EXPECT_FALSE(request->ok());
}

TEST(HttpClient, ConnectionRefusedGivesTheTransferError) {
  // A bound socket that does not listen refuses connections, and nobody else can take it.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  std::string port = std::to_string(ntohs(address.sin_port));

  HttpClient client;
  auto request = client.get_text("http://127.0.0.1:" + port + "/");
  HttpClientTest::finish(client, request);
  close(fd);
  EXPECT_FALSE(request->ok());
  EXPECT_EQ(request->result().status, 0);
  EXPECT_TRUE(request->error().starts_with("Failed to connect to 127.0.0.1 port " + port))
      << request->error();
  EXPECT_TRUE(request->error().ends_with("Couldn't connect to server")) << request->error();
}

// A slow server past the total time-out, and redirects past their cap.
TEST_F(HttpClientTest, TransfersPastTheirLimitsFail) {
  struct Case {
    const char* path;
    HttpClient::Limits limits;
    const char* said;  // in the error
  };
  const Case cases[] = {{"/slow", {.total_timeout_ms = 200}, "timed out"},
                        {"/loop/0", {.max_redirects = 3}, "redirects"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpClient client(c.limits);
    auto request = client.get_text(url(c.path));
    finish(client, request);
    EXPECT_FALSE(request->ok());
    EXPECT_NE(request->error().find(c.said), std::string::npos) << request->error();
  }
}

TEST_F(HttpClientTest, BodiesOverTheirCapFail) {
  struct Case {
    const char* path;
    HttpRequest::Kind kind;
  };
  const Case cases[] = {
      {"/big", HttpRequest::Kind::Text},             // refused by its length
      {"/big-chunked", HttpRequest::Kind::Text},     // no length: cut off while receiving
      {"/big", HttpRequest::Kind::Texture},          // the picture cap applies
      {"/big-chunked", HttpRequest::Kind::Texture},  //
  };
  HttpClient::Limits limits;
  limits.max_text_bytes = 4096;
  limits.max_picture_bytes = 2048;
  HttpClient client(limits);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool text = c.kind == HttpRequest::Kind::Text;
    auto request = text ? client.get_text(url(c.path)) : client.get_texture(url(c.path));
    finish(client, request);
    EXPECT_FALSE(request->ok());
    std::string cap = text ? "4096" : "2048";
    EXPECT_TRUE(request->error().starts_with("response larger than " + cap + " bytes"))
        << request->error();
    EXPECT_TRUE(request->text().empty());
  }
}

TEST_F(HttpClientTest, BodyUpToTheCapArrives) {
  HttpClient::Limits limits;
  limits.max_text_bytes = big.size();
  HttpClient client(limits);
  auto whole = client.get_text(url("/big"));
  auto chunked = client.get_text(url("/big-chunked"));
  finish(client, {whole, chunked});
  EXPECT_EQ(whole->text(), big);
  EXPECT_EQ(chunked->text(), big);
}

TEST_F(HttpClientTest, PngAndJpegDecodeIntoTextures) {
  HttpClient client;
  auto png_request = client.get_texture(url("/picture.png"));
  auto jpeg_request = client.get_texture(url("/picture.jpg"));
  finish(client, {png_request, jpeg_request});

  ASSERT_TRUE(png_request->ok()) << png_request->error();
  const Texture& p = *png_request->texture();
  EXPECT_EQ(p.width(), 3);
  EXPECT_EQ(p.height(), 2);
  EXPECT_EQ(p.pixel(0, 0), (Color32{10, 20, 30, 255}));
  EXPECT_EQ(p.pixel(2, 1), (Color32{200, 100, 50, 128}));
  EXPECT_TRUE(png_request->text().empty());

  ASSERT_TRUE(jpeg_request->ok()) << jpeg_request->error();
  const Texture& j = *jpeg_request->texture();
  EXPECT_EQ(j.width(), 16);
  EXPECT_EQ(j.height(), 8);
  EXPECT_EQ(j.format(), PixelFormat::RGB24);
  EXPECT_NEAR(j.pixel(5, 5).b, 255, 3);
}

// Many pictures decoding at once on the worker pool: each request gets its own, its file only
// when asked, byte for byte.
TEST_F(HttpClientTest, PicturesDecodedTogetherReachTheirOwnRequestsWithTheirFilesWhenAsked) {
  HttpClient client;
  std::vector<HttpRequestPtr> requests;
  for (int i = 0; i < 24; ++i)
    requests.push_back(client.get_texture(url(i % 2 ? "/picture.png" : "/picture.jpg"),
                                          {0, 0, nullptr, i % 3 == 0}));
  finish(client, requests);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    const HttpRequest& r = *requests[i];
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.texture()->width(), i % 2 ? 3 : 16);
    const std::string& file = i % 2 ? png : jpeg;
    if (i % 3 != 0) {
      EXPECT_EQ(r.result().bytes, nullptr);
      continue;
    }
    ASSERT_TRUE(r.result().bytes);
    EXPECT_EQ(std::string(r.result().bytes->begin(), r.result().bytes->end()), file);
  }
}

TEST_F(HttpClientTest, PicturesThatDoNotDecodeFail) {
  struct Case {
    const char* path;
    std::uint64_t max_pixels;
    const char* error_start;
  };
  const Case cases[] = {
      {"/truncated.png", ImageCodec::kDefaultMaxPixels, "could not decode picture"},
      {"/text", ImageCodec::kDefaultMaxPixels, "could not decode picture"},
      {"/picture.png", 5, "picture too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpClient::Limits limits;
    limits.max_pixels = c.max_pixels;
    HttpClient client(limits);
    auto request = client.get_texture(url(c.path));
    finish(client, request);
    EXPECT_FALSE(request->ok());
    EXPECT_EQ(request->texture(), nullptr);
    EXPECT_TRUE(request->error().starts_with(c.error_start)) << request->error();
  }
}

// A picture whose caller no longer wants it decoded by the time it is in keeps its file alone,
// checked only for a picture's signature; one still wanted decodes as before.
TEST_F(HttpClientTest, APictureNotWantedDecodedArrivesAsItsFileAlone) {
  struct Case {
    const char* path;
    bool wanted;
    bool ok;
    const std::string* file;
  };
  const Case cases[] = {{"/picture.png", false, true, &png},
                        {"/picture.jpg", false, true, &jpeg},
                        {"/picture.png", true, true, &png},
                        {"/text", false, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.wanted ? " wanted" : ""));
    HttpClient client;
    auto wanted = std::make_shared<std::atomic<bool>>(c.wanted);
    auto request = client.get_texture(url(c.path), {.decode_wanted = wanted});
    finish(client, request);
    ASSERT_EQ(request->ok(), c.ok) << request->error();
    if (!c.ok) {
      EXPECT_TRUE(request->error().starts_with("could not decode picture")) << request->error();
      EXPECT_EQ(request->result().bytes, nullptr);
      continue;
    }
    EXPECT_EQ(request->texture() != nullptr, c.wanted);
    ASSERT_EQ(request->result().bytes != nullptr, !c.wanted);
    if (!c.wanted) {
      EXPECT_EQ(std::string(request->result().bytes->begin(), request->result().bytes->end()),
                *c.file);
    }
  }
}

TEST_F(HttpClientTest, TwentyParallelRequestsCompleteWithinTheHostCap) {
  HttpClient client;
  std::vector<HttpRequestPtr> requests;
  for (int i = 0; i < 20; ++i) requests.push_back(client.get_text(url("/n/" + std::to_string(i))));
  finish(client, requests);
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(requests[i]->ok()) << requests[i]->error();
    EXPECT_EQ(requests[i]->text(), std::to_string(i));
  }
  EXPECT_LE(most_active.load(), 6);
}

TEST_F(HttpClientTest, StoppedFrameTaskAbandonsItsTransfer) {
  Clock clock;
  DebugLog log;
  TaskScheduler tasks(clock, log);
  HttpClient client;
  bool resumed = false;
  int owner = 0;
  tasks.start(&owner, [](HttpClient& http, std::string address, bool& done) -> FrameTask {
    auto request = http.get_text(std::move(address));
    co_await request->wait();
    done = true;
  }(client, url("/stream"), resumed));
  ASSERT_TRUE(server_saw([this] { return stream_started; }));
  client.poll();
  tasks.resume_waiting();

  tasks.stop_all(&owner);
  EXPECT_TRUE(server_saw([this] { return stream_closed; })) << "the transfer went on";
  client.poll();
  EXPECT_FALSE(resumed);

  auto next = client.get_text(url("/text"));
  finish(client, next);
  EXPECT_EQ(next->text(), "hello");
}

TEST_F(HttpClientTest, AwaitingFrameTaskResumesWithTheResult) {
  Clock clock;
  DebugLog log;
  TaskScheduler tasks(clock, log);
  HttpClient client;
  std::string seen;
  int owner = 0;
  tasks.start(&owner, [](HttpClient& http, std::string address, std::string& out) -> FrameTask {
    auto request = http.get_text(std::move(address));
    co_await request->wait();
    out = request->text();
  }(client, url("/text"), seen));
  auto deadline = std::chrono::steady_clock::now() + kGuard;
  while (tasks.count() > 0 && std::chrono::steady_clock::now() < deadline) {
    client.poll();
    tasks.resume_waiting();
    tasks.resume_end_of_frame();
    clock.advance(Clock::kDefaultStep);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(seen, "hello");
}

TEST_F(HttpClientTest, ClosingTheClientFailsRequestsStillHeld) {
  HttpRequestPtr request;
  {
    HttpClient client;
    request = client.get_text(url("/slow"));
  }
  EXPECT_TRUE(request->is_done());
  EXPECT_FALSE(request->ok());
  EXPECT_EQ(request->error(), "HTTP client closed");
}

TEST(HttpClient, AddressesThatAreNotHttpFail) {
  HttpClient client;
  for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "not an address", ""}) {
    SCOPED_TRACE(address);
    auto request = client.get_text(address);
    HttpClientTest::finish(client, request);
    EXPECT_FALSE(request->ok());
    EXPECT_FALSE(request->error().empty());
  }
}

// A certificate signed by nobody the system trusts.
constexpr const char* kSelfSignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUOQdWgvWu38h2O5FMN6uR0e7CxIAwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzAzMTA0MFoYDzIxMjYxMTI5
MDMxMDQwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASTkKpQQiyjuEQN/WyMjyAfkI65+cd3QTzvrui56713GxQGfVX1+09v
s3XSILdJqdnkbpboBaiv+mGVn9tE8kaco2QwYjAdBgNVHQ4EFgQUHwbNRe0lGIx1
wOPXGifi8kKYCzMwHwYDVR0jBBgwFoAUHwbNRe0lGIx1wOPXGifi8kKYCzMwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQD5JP89UUWVDPN/Af//T0vZ76Glo5oFzpMU4PutVh9W/wIgfw+aeE5w2DB74Kon
HIVQ2YW9EhytVyZH38OvtArUVHo=
-----END CERTIFICATE-----
)";
constexpr const char* kSelfSignedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg/8jCubLUs0QQcWTt
jcu9XmfNNyYWqJMNFzgtKN/64UehRANCAASTkKpQQiyjuEQN/WyMjyAfkI65+cd3
QTzvrui56713GxQGfVX1+09vs3XSILdJqdnkbpboBaiv+mGVn9tE8kac
-----END PRIVATE KEY-----
)";

TEST(HttpClient, UntrustedCertificateIsRefused) {
  TempDir folder;
  std::ofstream(folder.file("cert.pem")) << kSelfSignedCertificate;
  std::ofstream(folder.file("key.pem")) << kSelfSignedKey;
  httplib::SSLServer server(folder.file("cert.pem").c_str(), folder.file("key.pem").c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/", [](const auto&, auto& res) { res.set_content("secret", "text/plain"); });
  LoopbackServer loopback(server);

  HttpClient client;
  auto request = client.get_text("https://127.0.0.1:" + std::to_string(loopback.port()) + "/");
  HttpClientTest::finish(client, request);
  EXPECT_FALSE(request->ok());
  EXPECT_TRUE(request->text().empty());
  EXPECT_TRUE(request->error().starts_with("SSL certificate problem")) << request->error();
}

}  // namespace
}  // namespace brenvale
