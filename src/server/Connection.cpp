#include "server/Connection.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "server/RequestHead.hpp"

namespace brenvale {
namespace {

// A body we can skip to keep the connection; a longer one (to a server that takes none)
// ends the connection after its answer instead.
constexpr std::uint64_t kMaxDiscardedBody = 1 << 20;
// File chunks one connection sends before the loop turns to the others.
constexpr int kChunksPerTurn = 16;

// EWOULDBLOCK is EAGAIN on Linux.
bool would_block() {
  return errno == EAGAIN || errno == EINTR;
}

// Control characters of a request path are shown as '?', so a line stays one line.
std::string printable(const std::string& text) {
  std::string out = text.empty() ? "-" : text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

Connection::Connection(UniqueFd socket, const AssetFolder& folder, const ServerLimits& limits,
                       const AccessLog& log, const Hold& hold, Clock::time_point now)
    : socket_(std::move(socket)), folder_(folder), limits_(limits), log_(log), hold_(hold) {
  wait_for_request(now);
}

Connection::~Connection() {
  if (phase_ == Phase::sending) log_answer();
}

bool Connection::on_ready(Clock::time_point now, std::span<char> scratch) {
  if (phase_ == Phase::lingering) return drain(scratch);
  // A held connection keeps reading, so a client that gives up is closed at once.
  if (phase_ == Phase::held) return receive(scratch);
  if (phase_ == Phase::reading && !receive(scratch)) return false;
  return pump(now, scratch);
}

bool Connection::on_release(Clock::time_point now, std::span<char> scratch) {
  if (phase_ != Phase::held || holds(held_)) return true;
  start_answer(Answer::to(folder_, held_), held_.method, held_.path, held_keep_alive_, now);
  return pump(now, scratch);
}

bool Connection::holds(const RequestHead& head) const {
  return hold_ && head.error == 0 && hold_(head.path);
}

bool Connection::on_deadline(Clock::time_point now) {
  if (phase_ != Phase::reading || !head_begun_) return false;
  start_answer(Answer::refusal(408), "", "", false, now);
  return true;
}

Connection::Clock::time_point Connection::gives_way_from() const {
  if (phase_ == Phase::lingering) return waiting_since_;
  if (phase_ != Phase::reading) return Clock::time_point::max();
  const bool idle = requests_ > 0 && !head_begun_ && received_.empty() && to_discard_ == 0;
  return idle ? waiting_since_ : waiting_since_ + limits_.slow_request_grace;
}

bool Connection::receive(std::span<char> scratch) {
  const ssize_t n = ::recv(socket_.get(), scratch.data(), scratch.size(), 0);
  if (n > 0) received_.append(scratch.data(), static_cast<std::size_t>(n));
  return n > 0 || (n < 0 && would_block());
}

bool Connection::drain(std::span<char> scratch) {
  const ssize_t n = ::recv(socket_.get(), scratch.data(), scratch.size(), 0);
  return n > 0 || (n < 0 && would_block());
}

// Answers the requests already received, one after another, as far as the socket allows.
bool Connection::pump(Clock::time_point now, std::span<char> scratch) {
  while (true) {
    if (phase_ == Phase::reading && !take_request(now)) return true;
    if (phase_ == Phase::lingering) return true;
    switch (send_more(now, scratch)) {
      case Sent::failed:
        return false;
      case Sent::later:
        return true;
      case Sent::all:
        finish_answer(now);
        break;
    }
  }
}

void Connection::drop_body_and_blank_lines() {
  const auto body =
      static_cast<std::size_t>(std::min<std::uint64_t>(to_discard_, received_.size()));
  received_.erase(0, body);
  to_discard_ -= body;
  if (to_discard_ > 0) return;
  // Blank lines before a request line are allowed, and some clients send them.
  std::size_t blank = 0;
  while (received_.compare(blank, 1, "\n") == 0 || received_.compare(blank, 2, "\r\n") == 0)
    blank += received_[blank] == '\n' ? 1 : 2;
  received_.erase(0, blank);
}

// Starts the answer to the next request once its whole head is here; false until then.
bool Connection::take_request(Clock::time_point now) {
  drop_body_and_blank_lines();
  if (to_discard_ > 0 || received_.empty()) return false;
  // Refused at once, not at the head's deadline: an https client (the app tries https first)
  // then fails at once and falls back to http.
  if (!RequestHead::may_begin_with(received_.front())) {
    start_answer(Answer::refusal(400), "", "", false, now);
    return true;
  }
  if (!head_begun_) {
    head_begun_ = true;
    deadline_ = now + limits_.header_timeout;
  }
  const std::size_t length = RequestHead::measure(received_);
  if (length == 0 && received_.size() <= limits_.max_head_bytes) return false;
  if (length == 0 || length > limits_.max_head_bytes) {
    start_answer(Answer::refusal(431), "", "", false, now);
    return true;
  }
  const RequestHead head = RequestHead::parse(std::string_view(received_).substr(0, length));
  received_.erase(0, length);
  to_discard_ = head.content_length;
  const bool keep_alive = head.error == 0 && head.keep_alive && !head.unframed_body &&
                          head.content_length <= kMaxDiscardedBody &&
                          requests_ + 1 < limits_.max_requests_per_connection;
  if (holds(head)) {
    held_ = head;
    held_keep_alive_ = keep_alive;
    phase_ = Phase::held;
    deadline_ = Clock::time_point::max();  // it waits for on_release, never for time
    return false;
  }
  start_answer(Answer::to(folder_, head), head.method, head.path, keep_alive, now);
  return true;
}

void Connection::start_answer(Answer answer, const std::string& method, const std::string& path,
                              bool keep_alive, Clock::time_point now) {
  answer_ = std::move(answer);
  keep_alive_ = keep_alive;
  ++requests_;
  log_start_ = (method.empty() ? "-" : method) + " " + printable(path);
  out_ = answer_.head(keep_alive_);
  head_size_ = out_.size();
  if (answer_.sends_body) out_ += answer_.text;
  out_sent_ = 0;
  file_left_ = answer_.sends_body && answer_.file ? answer_.length : 0;
  file_sent_ = 0;
  phase_ = Phase::sending;
  deadline_ = now + limits_.send_timeout;
}

Connection::Sent Connection::send_more(Clock::time_point now, std::span<char> scratch) {
  while (out_sent_ < out_.size()) {
    const int more = file_left_ > 0 ? MSG_MORE : 0;
    const ssize_t n = ::send(socket_.get(), out_.data() + out_sent_, out_.size() - out_sent_,
                             MSG_NOSIGNAL | more);
    if (n < 0) return would_block() ? Sent::later : Sent::failed;
    out_sent_ += static_cast<std::size_t>(n);
    deadline_ = now + limits_.send_timeout;
  }
  // Each chunk is read again from the file for what the socket did not take: the page
  // cache makes that cheap, and no connection keeps a buffer of its own.
  for (int chunk = 0; file_left_ > 0; ++chunk) {
    if (chunk == kChunksPerTurn) return Sent::later;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(file_left_, scratch.size()));
    const auto at = static_cast<off_t>(answer_.offset + file_sent_);
    const ssize_t got = ::pread(answer_.file.get(), scratch.data(), want, at);
    if (got <= 0) return Sent::failed;  // the file shrank: the client sees a short body
    const ssize_t n =
        ::send(socket_.get(), scratch.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL);
    if (n < 0) return would_block() ? Sent::later : Sent::failed;
    file_sent_ += static_cast<std::uint64_t>(n);
    file_left_ -= static_cast<std::uint64_t>(n);
    deadline_ = now + limits_.send_timeout;
  }
  return Sent::all;
}

void Connection::finish_answer(Clock::time_point now) {
  log_answer();
  answer_ = Answer{};  // closes its file
  if (keep_alive_)
    wait_for_request(now);
  else
    linger(now);
}

void Connection::wait_for_request(Clock::time_point now) {
  phase_ = Phase::reading;
  head_begun_ = false;
  deadline_ = now + limits_.idle_timeout;
  waiting_since_ = now;
}

// Ends sending and reads what the client still sends until it closes, or for a while:
// closing at once with its bytes unread would reset the connection under its answer.
void Connection::linger(Clock::time_point now) {
  ::shutdown(socket_.get(), SHUT_WR);
  phase_ = Phase::lingering;
  deadline_ = now + limits_.linger_timeout;
  waiting_since_ = now;
}

void Connection::log_answer() const {
  const std::size_t text_sent = out_sent_ > head_size_ ? out_sent_ - head_size_ : 0;
  log_(log_start_ + " " + std::to_string(answer_.status) + " " +
       std::to_string(text_sent + file_sent_));
}

}  // namespace brenvale
