// One client's connection, from its first byte to its close: it reads request heads
// (pipelined ones in order), sends each answer (a file in chunks as the socket takes them)
// and keeps a deadline for every phase, so a slow, idle or stalled client holds only its
// slot and never a thread. Driven by the serve loop's thread alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "server/Answer.hpp"
#include "server/RequestHead.hpp"
#include "server/ServerLimits.hpp"
#include "server/UniqueFd.hpp"

namespace brenvale {

class AssetFolder;

class Connection {
 public:
  using Clock = std::chrono::steady_clock;
  using AccessLog = std::function<void(const std::string& line)>;
  // For tests: true while the answer to a request for this path is to wait.
  using Hold = std::function<bool(const std::string& path)>;

  // folder, limits, log and hold outlive the connection; an empty hold holds nothing.
  Connection(UniqueFd socket, const AssetFolder& folder, const ServerLimits& limits,
             const AccessLog& log, const Hold& hold, Clock::time_point now);
  // Closes the socket; an answer cut short is logged with the body bytes it sent.
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The socket is ready for what wants_to_send asks; false when the connection is done.
  // scratch is a buffer lent for the call, for reading and for chunks of a file.
  bool on_ready(Clock::time_point now, std::span<char> scratch);
  // Its deadline has passed; false when the connection is to be closed now.
  bool on_deadline(Clock::time_point now);
  // The hold may have let its request go: answers it if so. False when the connection is
  // done.
  bool on_release(Clock::time_point now, std::span<char> scratch);

  int fd() const { return socket_.get(); }
  bool wants_to_send() const { return phase_ == Phase::sending; }
  // From when closing it would lose nothing a client waits for, so that at the cap it may
  // give its slot to a newcomer: idle after an answer or lingering, at once; waiting for a
  // request of which nothing or part has arrived, slow_request_grace after it began waiting.
  // Never while an answer is held or being sent. Bytes the socket holds unread are not
  // seen: read them (on_ready) before closing it.
  Clock::time_point gives_way_from() const;
  Clock::time_point deadline() const { return deadline_; }

 private:
  enum class Phase { reading, held, sending, lingering };
  enum class Sent { all, later, failed };

  bool receive(std::span<char> scratch);
  bool drain(std::span<char> scratch);
  bool pump(Clock::time_point now, std::span<char> scratch);
  bool take_request(Clock::time_point now);
  bool holds(const RequestHead& head) const;
  void drop_body_and_blank_lines();
  void start_answer(Answer answer, const std::string& method, const std::string& path,
                    bool keep_alive, Clock::time_point now);
  Sent send_more(Clock::time_point now, std::span<char> scratch);
  void finish_answer(Clock::time_point now);
  void wait_for_request(Clock::time_point now);
  void linger(Clock::time_point now);
  void log_answer() const;

  UniqueFd socket_;
  const AssetFolder& folder_;
  const ServerLimits& limits_;
  const AccessLog& log_;
  const Hold& hold_;
  Phase phase_ = Phase::reading;
  Clock::time_point deadline_;
  Clock::time_point waiting_since_;
  std::string received_;          // read and not yet used: a partial head, pipelined requests
  std::uint64_t to_discard_ = 0;  // body bytes of the last request still to drop
  bool head_begun_ = false;       // bytes of the next head have arrived: its deadline runs
  std::size_t requests_ = 0;
  // The request whose answer the hold keeps back, and whether the connection stays open.
  RequestHead held_;
  bool held_keep_alive_ = true;
  // The answer being sent.
  Answer answer_;
  bool keep_alive_ = true;
  std::string out_;  // its head, and its text body if it has one
  std::size_t head_size_ = 0;
  std::size_t out_sent_ = 0;
  std::uint64_t file_left_ = 0;
  std::uint64_t file_sent_ = 0;
  std::string log_start_;  // "METHOD /path" of its access line
};

}  // namespace brenvale
