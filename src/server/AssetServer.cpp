#include "server/AssetServer.hpp"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include <httplib.h>

namespace brenvale {
namespace fs = std::filesystem;

namespace {

// Enough threads that a whole category's pictures, requested at once, never queue behind
// idle keep-alive connections; short keep-alive so idle connections free their threads.
constexpr std::size_t kThreads = 64;
constexpr std::size_t kKeepAliveMaxCount = 100;
constexpr time_t kKeepAliveSeconds = 2;

struct Lookup {
  int status = 404;
  fs::path file;
};

bool inside(const fs::path& root, const fs::path& path) {
  auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end();
}

// The file that a decoded request path names inside root (already canonical), or the
// status that refuses it. Every segment is taken as a name below root: "..", and links
// that resolve outside root, are refused; empty segments cannot make the path absolute.
Lookup lookup(const fs::path& root, std::string_view request_path) {
  if (request_path.find('\0') != std::string_view::npos) return {400, {}};
  fs::path relative;
  while (!request_path.empty()) {
    auto slash = request_path.find('/');
    auto segment = request_path.substr(0, slash);
    request_path.remove_prefix(slash == std::string_view::npos ? request_path.size() : slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return {403, {}};
    relative /= segment;
  }
  std::error_code ec;
  fs::path real = fs::canonical(root / relative, ec);
  if (ec) return {404, {}};
  if (!inside(root, real)) return {403, {}};
  if (!fs::is_regular_file(real, ec)) return {404, {}};
  return {200, real};
}

std::string content_type(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

std::string_view reason(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 405:
      return "Method Not Allowed";
    default:
      return "Not Found";
  }
}

void refuse(httplib::Response& res, int status) {
  res.status = status;
  res.set_content(std::to_string(status) + " " + std::string(reason(status)) + "\n",
                  "text/plain; charset=utf-8");
}

void answer(const fs::path& root, const httplib::Request& req, httplib::Response& res) {
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    return refuse(res, 405);
  }
  Lookup found = lookup(root, req.path);
  if (found.status != 200) return refuse(res, found.status);
  std::ifstream in(found.file, std::ios::binary);
  if (!in) return refuse(res, 403);
  std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  res.status = 200;
  res.set_content(std::move(body), content_type(found.file));
}

// Control characters of a request path are shown as '?', so a line stays one line.
std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::string access_line(const httplib::Request& req, const httplib::Response& res) {
  const std::size_t bytes = req.method == "HEAD" ? 0 : res.body.size();
  return req.method + " " + printable(req.path) + " " + std::to_string(res.status) + " " +
         std::to_string(bytes);
}

void print_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);  // one stdio call: lines never interleave
  std::fflush(stdout);
}

struct ServeArgs {
  std::string dir;
  std::string host = "127.0.0.1";
  int port = 0;
  bool help = false;
  std::string error;
};

ServeArgs parse_serve_args(const std::vector<std::string>& args) {
  ServeArgs parsed;
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--host" || arg == "--port";
    if (takes_value && i + 1 == args.size()) {
      parsed.error = arg + " needs a value";
    } else if (arg == "--host") {
      parsed.host = args[++i];
    } else if (arg == "--port") {
      const std::string& text = args[++i];
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed.port);
      if (ec != std::errc() || end != text.data() + text.size() || parsed.port < 0 ||
          parsed.port > 65535)
        parsed.error = "--port must be a number from 0 to 65535 (got \"" + text + "\")";
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg.starts_with("-")) {
      parsed.error = "unknown option " + arg;
    } else if (!parsed.dir.empty()) {
      parsed.error = "one folder only (got \"" + parsed.dir + "\" and \"" + arg + "\")";
    } else {
      parsed.dir = arg;
    }
  }
  if (parsed.error.empty() && parsed.dir.empty() && !parsed.help)
    parsed.error = "which folder? give DIR";
  return parsed;
}

// Blocks SIGINT and SIGTERM on this thread (and the threads it starts) for its lifetime.
class BlockedStopSignals {
 public:
  BlockedStopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  }
  ~BlockedStopSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  BlockedStopSignals(const BlockedStopSignals&) = delete;
  BlockedStopSignals& operator=(const BlockedStopSignals&) = delete;

  void wait() const {
    int signal = 0;
    sigwait(&signals_, &signal);
  }

 private:
  sigset_t signals_;
  sigset_t previous_;
};

}  // namespace

AssetServer::AssetServer(fs::path dir, std::string host, int port, AccessLog access_log)
    : dir_(std::move(dir)),
      host_(std::move(host)),
      requested_port_(port),
      access_log_(access_log ? std::move(access_log) : AccessLog(print_line)) {}

AssetServer::~AssetServer() {
  stop();
}

void AssetServer::configure() {
  // httplib owns the queue it is handed.
  server_->new_task_queue = [] {
    return std::make_unique<httplib::ThreadPool>(kThreads).release();
  };
  server_->set_keep_alive_max_count(kKeepAliveMaxCount);
  server_->set_keep_alive_timeout(kKeepAliveSeconds);
  server_->set_pre_routing_handler(
      [root = root_](const httplib::Request& req, httplib::Response& res) {
        answer(root, req, res);
        return httplib::Server::HandlerResponse::Handled;
      });
  server_->set_logger(
      [log = access_log_](const httplib::Request& req, const httplib::Response& res) {
        log(access_line(req, res));
      });
}

std::string AssetServer::start() {
  if (server_) return "the asset server was started already";
  std::error_code ec;
  root_ = fs::canonical(dir_, ec);
  if (ec) return "cannot serve " + dir_.string() + ": " + ec.message();
  if (!fs::is_directory(root_)) return "cannot serve " + dir_.string() + ": not a folder";
  server_ = std::make_unique<httplib::Server>();
  configure();
  // httplib's default options add SO_REUSEPORT, which lets a second server share a taken
  // port unnoticed; SO_REUSEADDR alone still allows a quick restart.
  int listening = -1;
  server_->set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listening = sock;
  });
  errno = 0;
  port_ = requested_port_ == 0
              ? server_->bind_to_any_port(host_)
              : (server_->bind_to_port(host_, requested_port_) ? requested_port_ : -1);
  server_->set_socket_options(nullptr);
  if (port_ <= 0) {
    std::string why = errno ? std::string(": ") + std::strerror(errno) : std::string();
    server_.reset();
    port_ = 0;
    return "cannot listen on " + host_ + ":" + std::to_string(requested_port_) + why;
  }
  // httplib listens with a backlog of 5; a burst of connects beyond it would stall for the
  // client's 1 s SYN retry. Listening again on a listening socket only raises the backlog.
  ::listen(listening, SOMAXCONN);
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listen_ended_ = true;
  });
  return {};
}

void AssetServer::stop() {
  if (!thread_.joinable()) return;
  // httplib's stop() does nothing until its accept loop runs, so wait for that first.
  while (!server_->is_running() && !listen_ended_)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->stop();
  thread_.join();
}

std::string AssetServer::address() const {
  const bool ipv6 = host_.find(':') != std::string::npos;
  return (ipv6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

std::string AssetServer::usage() {
  return "usage: brenvale serve DIR [--host H] [--port P]\n"
         "  Serves the files of DIR over HTTP (GET and HEAD) until SIGINT or SIGTERM.\n"
         "  --host H   address to bind (default 127.0.0.1)\n"
         "  --port P   port to bind; 0, the default, takes a free port\n";
}

int AssetServer::run_command(std::vector<std::string> args) {
  ServeArgs parsed = parse_serve_args(args);
  if (parsed.help) {
    std::cout << usage();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "serve: " << parsed.error << "\n" << usage();
    return 2;
  }
  BlockedStopSignals signals;
  AssetServer server(parsed.dir, parsed.host, parsed.port);
  if (auto error = server.start(); !error.empty()) {
    std::cerr << "serve: " << error << "\n";
    return 1;
  }
  print_line("serving " + parsed.dir + " at http://" + server.address() + "/");
  signals.wait();
  server.stop();
  return 0;
}

}  // namespace brenvale
