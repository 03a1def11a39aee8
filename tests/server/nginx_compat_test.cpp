// The sample folder served by nginx instead of our asset server: the catalog and a picture
// arrive through our HTTP client just the same, so nothing depends on our own server.
// Skipped where nginx is not installed (CI installs it).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include "app/shell/Settings.hpp"
#include "support/SampleDocuments.hpp"
#include "support/TempDir.hpp"

extern char** environ;

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kPortAttempts = 5;

// nginx on PATH, else where Debian puts it.
std::optional<fs::path> find_nginx() {
  std::vector<fs::path> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream words(path);
    for (std::string dir; std::getline(words, dir, ':');)
      if (!dir.empty()) dirs.emplace_back(dir);
  }
  dirs.emplace_back("/usr/sbin");
  dirs.emplace_back("/usr/local/sbin");
  for (const auto& dir : dirs)
    if (::access((dir / "nginx").c_str(), X_OK) == 0) return dir / "nginx";
  return std::nullopt;
}

// A port that was free a moment ago: bound to port 0, read back, released.
int free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

bool accepts_connections(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// A minimal configuration: one process in the foreground (so no worker needs a `user` when
// run as root), every file it writes inside the scratch folder, the sample folder as root.
std::string config(const fs::path& scratch, int port) {
  const std::string s = scratch.string();
  std::ostringstream c;
  c << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
    << "pid " << s << "/nginx.pid;\nerror_log " << s << "/error.log warn;\n"
    << "events { worker_connections 64; }\n"
    << "http {\n"
    << "  access_log " << s << "/access.log;\n"
    << "  client_body_temp_path " << s << "/body;\n  proxy_temp_path " << s << "/proxy;\n"
    << "  fastcgi_temp_path " << s << "/fastcgi;\n  uwsgi_temp_path " << s << "/uwsgi;\n"
    << "  scgi_temp_path " << s << "/scgi;\n"
    << "  types { application/json json; image/png png; image/jpeg jpg jpeg; }\n"
    << "  default_type application/octet-stream;\n"
    << "  server {\n    listen 127.0.0.1:" << port << ";\n"
    << "    root " << test_support::sample_server_dir().string() << ";\n  }\n}\n";
  return c.str();
}

// nginx as a child process, stopped and reaped when this goes.
class NginxProcess {
 public:
  NginxProcess(const fs::path& binary, const fs::path& scratch) {
    const fs::path conf = scratch / "nginx.conf";
    std::vector<std::string> args{binary.string(),
                                  "-p",
                                  scratch.string(),
                                  "-c",
                                  conf.string(),
                                  "-e",
                                  (scratch / "error.log").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
  }
  ~NginxProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  NginxProcess(const NginxProcess&) = delete;
  NginxProcess& operator=(const NginxProcess&) = delete;

  // Waits until port answers; false when the process ended first (a port taken meanwhile,
  // a configuration it refused) or, as a guard, after a long while.
  bool wait_until_serving(int port) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
      }
      if (accepts_connections(port)) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

 private:
  pid_t pid_ = 0;
};

TEST(NginxCompat, ServesTheCatalogAndItsPicturesToOurClient) {
  std::optional<fs::path> nginx = find_nginx();
  if (!nginx) GTEST_SKIP() << "nginx is not installed";
  TempDir scratch;
  std::unique_ptr<NginxProcess> process;
  int port = 0;
  for (int attempt = 0; attempt < kPortAttempts && !process; ++attempt) {
    port = free_port();
    ASSERT_NE(port, 0);
    TempDir::write_text(scratch / "nginx.conf", config(scratch.path(), port));
    process = std::make_unique<NginxProcess>(*nginx, scratch.path());
    if (!process->wait_until_serving(port)) process.reset();
  }
  ASSERT_TRUE(process) << "nginx never served: " << TempDir::read_text(scratch / "error.log");

  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  HttpClient client;
  HttpRequestPtr catalog = client.get_text(base + Settings::kCatalogPath);
  ASSERT_TRUE(test_support::finish_requests(client, {catalog}));
  ASSERT_TRUE(catalog->ok()) << catalog->error();
  EXPECT_EQ(catalog->text(),
            TempDir::read_text(test_support::sample_server_dir() / "catalog.json"));
  JsonParsed<test_support::CatalogDocument> parsed =
      JsonReader::parse<test_support::CatalogDocument>(catalog->text());
  ASSERT_TRUE(parsed) << parsed.error;
  ASSERT_FALSE(parsed.value->assets.empty());

  const std::string name = parsed.value->assets.front().Name;
  HttpRequestPtr picture = client.get_texture(base + "/quenmar/" + name + "/" + name + "1.png");
  HttpRequestPtr missing = client.get_texture(base + "/quenmar/" + name + "/" + name + "0.png");
  ASSERT_TRUE(test_support::finish_requests(client, {picture, missing}));
  ASSERT_TRUE(picture->ok()) << picture->error();
  EXPECT_EQ(picture->texture()->width(), 512);
  EXPECT_EQ(picture->texture()->height(), 512);
  EXPECT_FALSE(missing->ok());
  EXPECT_EQ(missing->result().status, 404);
}

}  // namespace
}  // namespace brenvale
