// The server under hostile load: clients that send their request a byte at a time, idle
// connections by the thousand, a stop with such clients connected, large files to several
// clients at once. Every client and wait is bounded; the bounds are generous, not timings.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "server/AssetServer.hpp"
#include "server/RawConnection.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::RawConnection;

const std::string kCatalog = R"({"assets":[{"Name":"Fire","Number":1,"locked":false}]})";
constexpr auto kGenerousBound = 5s;

// Raises the open-file limit to at least wanted when the hard limit allows it.
bool allow_open_files(rlim_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= wanted) return true;
  if (limit.rlim_max < wanted) return false;
  limit.rlim_cur = wanted;
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Many connections that each started a request and then send one more header byte every
// interval, until told to stop or for at most a bounded while.
class SlowClients {
 public:
  SlowClients(int port, int count, bool send_anything) {
    for (int i = 0; i < count; ++i) {
      clients_.push_back(std::make_unique<RawConnection>(port));
      if (send_anything) clients_.back()->send("GET /catalog.json HTTP/1.1\r\nHost: x\r\n");
    }
    if (send_anything) trickler_ = std::thread([this] { trickle(); });
  }
  ~SlowClients() {
    done_ = true;
    if (trickler_.joinable()) trickler_.join();
  }
  std::vector<std::unique_ptr<RawConnection>>& clients() { return clients_; }

 private:
  void trickle() {
    const auto give_up = std::chrono::steady_clock::now() + 15s;
    while (!done_ && std::chrono::steady_clock::now() < give_up) {
      for (auto& c : clients_) c->send("X");
      for (int i = 0; i < 30 && !done_; ++i) std::this_thread::sleep_for(10ms);
    }
  }

  std::vector<std::unique_ptr<RawConnection>> clients_;
  std::atomic<bool> done_ = false;
  std::thread trickler_;
};

// Clients that connect all at once, then each send one request and read its answer to the
// end; answered() counts the whole answers, within a bounded wait.
class Burst {
 public:
  Burst(int port, int count, const std::string& request) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) break;
      const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      clients_.push_back({fd, {}, !connected});
    }
    // Only once all are connected, so the server meets connections whose request is on its
    // way as well as ones whose request is waiting.
    for (auto& c : clients_)
      c.ended = c.ended || ::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL) !=
                               static_cast<ssize_t>(request.size());
  }
  ~Burst() {
    for (auto& c : clients_) ::close(c.fd);
  }

  // Reads until every client's connection has ended (the server closes each after its
  // answer) or wait has passed; then how many received an answer that ends with body.
  int answered(const std::string& body, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline && read_some()) {
    }
    return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [&](const Client& c) {
      return c.received.starts_with("HTTP/1.1 200 ") && c.received.ends_with("\r\n\r\n" + body);
    }));
  }

 private:
  struct Client {
    int fd;
    std::string received;
    bool ended;
  };

  // One poll over the clients still open; false once none is.
  bool read_some() {
    std::vector<pollfd> open;
    for (const auto& c : clients_)
      if (!c.ended) open.push_back({c.fd, POLLIN, 0});
    if (open.empty()) return false;
    if (::poll(open.data(), open.size(), 100) <= 0) return true;
    for (auto& c : clients_) {
      if (c.ended) continue;
      char chunk[4096];
      const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n > 0) c.received.append(chunk, static_cast<std::size_t>(n));
      c.ended = n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR);
    }
    return true;
  }

  std::vector<Client> clients_;
};

class AssetServerLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.write("root/catalog.json", kCatalog);
    ASSERT_TRUE(allow_open_files(4096));
  }

  void start(AssetServer::Limits limits = {}) {
    server_ = std::make_unique<AssetServer>(scratch_.path() / "root", "127.0.0.1", 0,
                                            [](const std::string&) {});
    server_->set_limits(limits);
    ASSERT_EQ(server_->start().error(), "");
  }

  // A normal client's request, as the app makes it; true when the catalog arrived.
  bool normal_client_is_served() const {
    httplib::Client c("127.0.0.1", server_->port());
    c.set_connection_timeout(kGenerousBound);
    c.set_read_timeout(kGenerousBound);
    auto res = c.Get("/catalog.json");
    return res && res->status == 200 && res->body == kCatalog;
  }

  TempDir scratch_;
  std::unique_ptr<AssetServer> server_;
};

TEST_F(AssetServerLoadTest, ANormalClientIsServedWhileOthersHoldConnections) {
  struct Case {
    const char* what;
    int count;
    bool trickling;
  } cases[] = {
      {"clients sending a header byte at a time", 300, true},
      {"idle connections", 1000, false},
  };
  start();
  for (const Case& one : cases) {
    SlowClients attackers(server_->port(), one.count, one.trickling);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(normal_client_is_served()) << one.what;
    EXPECT_LT(std::chrono::steady_clock::now() - before, kGenerousBound) << one.what;
  }
}

// More clients at once than the server holds connections, while slow readers keep some of
// its slots: each is answered in turn, none gets an empty reply.
TEST_F(AssetServerLoadTest, EveryClientOfABurstBeyondTheCapIsAnswered) {
  scratch_.write("root/big.bin", std::string(4 << 20, 'b'));
  start();
  std::vector<std::unique_ptr<RawConnection>> slow_readers;
  for (int i = 0; i < 20; ++i) {
    slow_readers.push_back(std::make_unique<RawConnection>(server_->port()));
    slow_readers.back()->send("GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  constexpr int kClients = 600;
  Burst burst(server_->port(), kClients,
              "GET /catalog.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(burst.answered(kCatalog, 60s), kClients);
  EXPECT_TRUE(normal_client_is_served());
}

TEST_F(AssetServerLoadTest, StopReturnsPromptlyAndClosesOpenConnections) {
  scratch_.write("root/big.bin", std::string(32 << 20, 'b'));
  start();
  SlowClients slow(server_->port(), 50, true);
  SlowClients idle(server_->port(), 50, false);
  RawConnection not_reading(server_->port());
  ASSERT_TRUE(not_reading.send("GET /big.bin HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_TRUE(not_reading.read_head());  // its answer has begun and then stalls
  const auto before = std::chrono::steady_clock::now();
  server_->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, kGenerousBound);
  // Closed by the stop itself: a short wait each is plenty.
  for (auto* group : {&slow, &idle})
    for (auto& c : group->clients()) EXPECT_TRUE(c->closed_within(1s));
  EXPECT_TRUE(not_reading.closed_within(1s));
}

TEST_F(AssetServerLoadTest, AHeadThatArrivesTooSlowlyIsRefusedAndClosed) {
  AssetServer::Limits limits;
  limits.header_timeout = 500ms;
  limits.idle_timeout = 500ms;
  start(limits);
  SlowClients slow(server_->port(), 3, true);
  RawConnection idle(server_->port());
  for (auto& c : slow.clients()) {
    auto answer = c->read_answer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 408);
    EXPECT_TRUE(c->closed_within(kGenerousBound));
  }
  EXPECT_TRUE(idle.closed_within(kGenerousBound));
  EXPECT_TRUE(normal_client_is_served());
}

// Peak resident memory of this process in KiB; reset first where the kernel allows it.
long peak_kib(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

TEST_F(AssetServerLoadTest, ALargeFileIsStreamedByteExactWithoutHoldingItInMemory) {
  constexpr std::uint64_t kSize = 200ull << 20;
  constexpr std::uint64_t kMarkAt = 100ull << 20;
  const std::string mark = "a few bytes of data in the middle of a sparse file";
  {
    std::ofstream out(scratch_.path() / "root/huge.bin", std::ios::binary);
    out.seekp(static_cast<std::streamoff>(kMarkAt));
    out << mark;
    out.seekp(static_cast<std::streamoff>(kSize - 1));
    out.put('\0');
  }
  ASSERT_EQ(fs::file_size(scratch_.path() / "root/huge.bin"), kSize);
  start();
  const long before = peak_kib(true);
  ASSERT_GT(before, 0);
  constexpr int kClients = 3;
  std::vector<std::uint64_t> wrong(kClients, 1);
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i)
    clients.emplace_back([&, i] {
      RawConnection c(server_->port());
      c.send("GET /huge.bin HTTP/1.1\r\nHost: x\r\n\r\n");
      auto head = c.read_head();
      if (!head || head->status != 200 || head->content_length() != kSize) return;
      std::uint64_t at = 0, mismatches = 0;
      const bool whole = c.read_body(kSize, [&](std::string_view part) {
        for (char byte : part) {
          const bool marked = at >= kMarkAt && at < kMarkAt + mark.size();
          mismatches += byte != (marked ? mark[at - kMarkAt] : '\0');
          ++at;
        }
      });
      wrong[i] = whole ? mismatches : 1;
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(wrong, std::vector<std::uint64_t>(kClients, 0));
  EXPECT_LT(peak_kib(false) - before, 64 * 1024) << "KiB of peak memory grown";
}

}  // namespace
}  // namespace brenvale
