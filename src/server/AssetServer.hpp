// A static HTTP server for the sample content (catalog, pictures, remote documents), behind
// `brenvale serve DIR`: GET and HEAD only, every path confined to its folder, no listings.
// Nothing in the app depends on it: any static web server can serve the same folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/ServerLimits.hpp"

namespace brenvale {

class ServeLoop;

class AssetServer {
 public:
  // Receives one access line per request: "GET /quenmar/Fire/icon.png 200 5120" (bytes of
  // body sent). Called on the server's thread, one line at a time.
  using AccessLog = std::function<void(const std::string& line)>;
  using Limits = ServerLimits;
  // For tests only (no command-line form): asked on the server's thread with each request's
  // decoded path; while it returns true, that answer waits and the others go on.
  using Hold = std::function<bool(const std::string& path)>;

  // Serves dir on host:port once started; port 0 takes a free port. An empty access_log
  // writes the lines to standard output, dropping (and counting) what a reader that lags
  // cannot take at once (AccessLogWriter).
  explicit AssetServer(std::filesystem::path dir, std::string host = "127.0.0.1", int port = 0,
                       AccessLog access_log = {});
  // Stops the server.
  ~AssetServer();
  AssetServer(const AssetServer&) = delete;
  AssetServer& operator=(const AssetServer&) = delete;

  // The bounds on connections and clients' time; they apply from the next start.
  void set_limits(const Limits& limits) { limits_ = limits; }
  // The hold of answers; it applies from the next start.
  void set_hold(Hold hold) { hold_ = std::move(hold); }
  // Asks the hold again about every answer it keeps back, from any thread: call it after
  // the hold has let a path go.
  void recheck_held();
  // Binds and serves in the background; returns at once. Empty on success, otherwise why
  // not (no such folder, not an address, address in use). The port is listening when this
  // returns.
  std::string start();
  // Stops accepting and closes every connection, answers in flight included (their access
  // lines are written, with the bytes sent), then joins the server's thread. Returns
  // promptly whatever the clients do. Safe to repeat.
  void stop();
  // The bound port; 0 before start.
  int port() const { return port_; }
  // "host:port", as the settings' asset host takes it.
  std::string address() const;

  // What `brenvale serve` asks for: the folder and the address to bind.
  struct ServeOptions {
    std::string dir;
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free port
  };
  // `brenvale serve` once its command line is read: prints "serving DIR at http://H:P/" and
  // the access lines on standard output, blocks until SIGINT or SIGTERM, then stops cleanly.
  // Returns 0 after a clean stop, 1 when it cannot serve. Call it before other threads exist:
  // they must not take those signals.
  static int run_command(const ServeOptions& options);

 private:
  std::filesystem::path dir_;
  std::filesystem::path root_;  // dir_ resolved, links followed
  std::string host_;
  int requested_port_ = 0;
  int port_ = 0;
  AccessLog access_log_;
  Limits limits_;
  Hold hold_;
  std::unique_ptr<ServeLoop> loop_;
  std::thread thread_;
};

}  // namespace brenvale
