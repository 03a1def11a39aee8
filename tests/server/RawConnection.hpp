// A loopback client socket that sends bytes exactly as given and reads answers as they
// arrive, so a test sees what a client library would repair or hide. Every wait is bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brenvale::test_support {

// One answer's status line and headers (names in lower case), and its body when read.
struct RawAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;
  std::string body;

  bool has(const std::string& name) const { return headers.count(name) != 0; }
  std::string header(const std::string& name) const;
  std::uint64_t content_length() const;
};

class RawConnection {
 public:
  // Connects to 127.0.0.1:port; a read waits at most read_wait.
  explicit RawConnection(int port, std::chrono::milliseconds read_wait = std::chrono::seconds(10));
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False once the server has closed or reset the connection.
  bool send(std::string_view bytes);
  // The next answer's head, without its body.
  std::optional<RawAnswer> read_head();
  // Hands length bytes of body to sink as they arrive; false when the connection ends first.
  bool read_body(std::uint64_t length, const std::function<void(std::string_view)>& sink);
  // The next answer; its body by Content-Length unless the request was a HEAD.
  std::optional<RawAnswer> read_answer(bool has_body = true);
  // True when the server ends the connection (end of stream or reset) within wait; bytes
  // that arrive meanwhile are dropped.
  bool closed_within(std::chrono::milliseconds wait);

 private:
  bool fill();

  int fd_ = -1;
  std::string buffered_;
};

}  // namespace brenvale::test_support
