/*
 * Talks HTTP/1 over a plain loopback TCP socket. Received bytes collect in one buffer: fill
 * appends to its end, while read_head and read_body take from its front, so bytes past one answer
 * wait there for the next. A caller therefore reads each head and then its whole body before the
 * next head. closed_within empties that buffer, so it belongs last on a connection.
 */
#include "server/RawConnection.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace brenvale::test_support {

std::string RawAnswer::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

// A missing header counts as 0, so read_answer then returns an empty body.
std::uint64_t RawAnswer::content_length() const {
  return has("content-length") ? std::stoull(header("content-length")) : 0;
}

RawConnection::RawConnection(int port, std::chrono::milliseconds read_wait) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  timeval tv{};
  // Splits the wait: 1500 ms gives 1 s and 500000 microseconds. It must be above zero, as a zero
  // timeval means no timeout.
  tv.tv_sec = read_wait.count() / 1000;
  tv.tv_usec = (read_wait.count() % 1000) * 1000;
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error instead of a SIGPIPE that ends the process.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool RawConnection::fill() {
  char chunk[65536];
  ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffered_.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::optional<RawAnswer> RawConnection::read_head() {
  std::size_t end;
  while ((end = buffered_.find("\r\n\r\n")) == std::string::npos)
    if (!fill()) return std::nullopt;
  // Keeps the last header's line break, so the loop below finds an end for each line; the erase
  // also drops the blank line.
  std::string head = buffered_.substr(0, end + 2);
  buffered_.erase(0, end + 4);
  RawAnswer answer;
  std::size_t line_end = head.find("\r\n");
  const std::string status_line = head.substr(0, line_end);
  // "HTTP/1.1 200" is 12 characters, with the status at index 9.
  if (status_line.rfind("HTTP/1.", 0) != 0 || status_line.size() < 12) return std::nullopt;
  answer.status = std::stoi(status_line.substr(9, 3));
  for (std::size_t at = line_end + 2; at < head.size();) {
    std::size_t next = head.find("\r\n", at);
    std::string line = head.substr(at, next - at);
    at = next + 2;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t value = line.find_first_not_of(' ', colon + 1);
    answer.headers[name] = value == std::string::npos ? "" : line.substr(value);
  }
  return answer;
}

bool RawConnection::read_body(std::uint64_t length,
                              const std::function<void(std::string_view)>& sink) {
  while (length > 0) {
    if (buffered_.empty() && !fill()) return false;
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, buffered_.size()));
    // The view points into buffered_, so it is valid only until sink returns.
    sink(std::string_view(buffered_).substr(0, take));
    buffered_.erase(0, take);
    length -= take;
  }
  return true;
}

std::optional<RawAnswer> RawConnection::read_answer(bool has_body) {
  std::optional<RawAnswer> answer = read_head();
  // A HEAD answer may state a length yet carries no body; reading one would wait for bytes that
  // never come.
  if (!answer || !has_body) return answer;
  if (!read_body(answer->content_length(), [&](std::string_view part) { answer->body += part; }))
    return std::nullopt;
  return answer;
}

bool RawConnection::closed_within(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  buffered_.clear();
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[65536];
    // MSG_DONTWAIT keeps the socket's own read timeout from stretching the wait past the deadline.
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
}

}  // namespace brenvale::test_support
