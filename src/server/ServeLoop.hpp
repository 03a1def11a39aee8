// The asset server's one thread of work: an epoll loop over the listening socket, the
// client connections and a wake-up for stop. Every socket is non-blocking, so a slow client
// costs a connection slot, never a thread. The slots are capped; at the cap accepting stops,
// newcomers wait in the kernel's backlog, and a slot is freed for the next one only by a
// connection that loses nothing by closing (ServerLimits::max_connections).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/AssetFolder.hpp"
#include "server/Connection.hpp"
#include "server/ListeningSocket.hpp"
#include "server/ServerLimits.hpp"
#include "server/UniqueFd.hpp"

namespace brenvale {

class ServeLoop {
 public:
  using Clock = Connection::Clock;

  // Takes a listening socket (ListeningSocket::open) and serves folder on it once run.
  // hold, for tests, keeps chosen answers back (Connection::Hold).
  ServeLoop(UniqueFd listener, AssetFolder folder, const ServerLimits& limits,
            Connection::AccessLog log, Connection::Hold hold = {});
  ServeLoop(const ServeLoop&) = delete;
  ServeLoop& operator=(const ServeLoop&) = delete;

  // Empty when the loop can run, else why not.
  const std::string& error() const { return error_; }
  // Serves until request_stop; then closes every connection and the listening socket.
  void run();
  // Ends run promptly, whatever the clients are doing. Safe from any thread.
  void request_stop();
  // Asks the hold again about every answer it keeps back. Safe from any thread.
  void recheck_held();

 private:
  struct Slot {
    std::unique_ptr<Connection> connection;
    bool watching_output = false;
  };
  using Slots = std::unordered_map<int, Slot>;

  void accept_new(Clock::time_point now);
  bool make_room(Clock::time_point now);
  void add(UniqueFd socket, Clock::time_point now);
  void serve(int fd, Clock::time_point now);
  void release_held(Clock::time_point now);
  Slots::iterator settle(Slots::iterator it, bool keep);
  void expire(Clock::time_point now);
  Clock::time_point accepting_from(Clock::time_point now) const;
  int wait_ms(Clock::time_point now) const;
  void stop_accepting();
  void watch(int fd, bool output, int op);

  UniqueFd listener_;
  AssetFolder folder_;
  ServerLimits limits_;
  Connection::AccessLog log_;
  Connection::Hold hold_;
  UniqueFd epoll_;
  UniqueFd wake_;
  UniqueFd recheck_;
  std::string error_;
  Slots slots_;
  bool accepting_ = true;
  Clock::time_point descriptors_back_at_;
  std::vector<char> scratch_;
};

}  // namespace brenvale
