/*
 * Runs a serve loop on a background thread, for a caller in the program or for the command line.
 * start() opens the folder, binds the socket, hands both to the loop and only then starts the
 * thread; stop() asks the loop to end and joins that thread. The loop object stays after a stop,
 * so one server object can serve only once.
 */
#include "server/AssetServer.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <system_error>
#include <utility>

#include "server/AccessLogWriter.hpp"
#include "server/AssetFolder.hpp"
#include "server/ListeningSocket.hpp"
#include "server/ServeLoop.hpp"

namespace brenvale {
namespace fs = std::filesystem;

namespace {

void print_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);  // one stdio call: lines never interleave
  // Standard output to a pipe is fully buffered: without the flush, a program waiting for this
  // line would not see it yet.
  std::fflush(stdout);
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

  // sigwait needs these signals blocked; one that arrives before this call stays pending and ends
  // the wait at once.
  void wait() const {
    int signal = 0;
    sigwait(&signals_, &signal);
  }

 private:
  sigset_t signals_;
  sigset_t previous_;
};

// Access lines on standard output that never make the server wait for its reader.
AssetServer::AccessLog standard_output_log() {
  // Shared because a std::function must be copyable: the copies of the log use one writer.
  auto writer = std::make_shared<AccessLogWriter>(STDOUT_FILENO);
  return [writer](const std::string& line) { writer->write(line); };
}

}  // namespace

AssetServer::AssetServer(fs::path dir, std::string host, int port, AccessLog access_log)
    : dir_(std::move(dir)),
      host_(std::move(host)),
      requested_port_(port),
      access_log_(access_log ? std::move(access_log) : standard_output_log()) {}

AssetServer::~AssetServer() {
  stop();
}

std::string AssetServer::start() {
  if (loop_) return "the asset server was started already";
  std::error_code ec;
  root_ = fs::canonical(dir_, ec);
  if (ec) return "cannot serve " + dir_.string() + ": " + ec.message();
  if (!fs::is_directory(root_)) return "cannot serve " + dir_.string() + ": not a folder";
  AssetFolder folder(root_);
  if (!folder.is_open()) return "cannot serve " + dir_.string() + ": " + std::strerror(errno);
  ListeningSocket listening = ListeningSocket::open(host_, requested_port_);
  if (!listening.error.empty())
    return "cannot listen on " + host_ + ":" + std::to_string(requested_port_) + ": " +
           listening.error;
  loop_ = std::make_unique<ServeLoop>(std::move(listening.fd), std::move(folder), limits_,
                                      access_log_, hold_);
  if (!loop_->error().empty()) {
    std::string error = loop_->error();
    // A failed start leaves loop_ empty, so start() can be tried again.
    loop_.reset();
    return error;
  }
  port_ = listening.port;
  thread_ = std::thread([loop = loop_.get()] { loop->run(); });
  return {};
}

void AssetServer::stop() {
  // Not joinable before a start or after a stop, so a repeated call ends here.
  if (!thread_.joinable()) return;
  loop_->request_stop();
  thread_.join();
}

void AssetServer::recheck_held() {
  if (thread_.joinable()) loop_->recheck_held();
}

std::string AssetServer::address() const {
  // An IPv6 address holds colons of its own: ::1 on port 8080 becomes [::1]:8080.
  const bool ipv6 = host_.find(':') != std::string::npos;
  return (ipv6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

int AssetServer::run_command(const ServeOptions& options) {
  // Declared before the server and so destroyed after it: the signals are unblocked only once the
  // server's thread has ended.
  BlockedStopSignals signals;
  AssetServer server(options.dir, options.host, options.port);
  if (auto error = server.start(); !error.empty()) {
    std::cerr << "serve: " << error << "\n";
    return 1;
  }
  print_line("serving " + options.dir + " at http://" + server.address() + "/");
  signals.wait();
  server.stop();
  return 0;
}

}  // namespace brenvale
