// Writes the access lines of `brenvale serve` to standard output without ever making the
// serve loop wait: a line the output cannot take at once (a pipe nobody reads, a stopped
// terminal, a full socket) is dropped and counted, and the count is written as one line,
// "access log: N lines dropped", before the next line that fits. A line goes out whole or
// not at all. Called from one thread at a time.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "server/UniqueFd.hpp"

namespace brenvale {

class AccessLogWriter {
 public:
  // fd stays the caller's. A pipe is written through a description of its own, opened
  // non-blocking, so the flag never reaches the other holders of the pipe (the shell).
  explicit AccessLogWriter(int fd);
  AccessLogWriter(const AccessLogWriter&) = delete;
  AccessLogWriter& operator=(const AccessLogWriter&) = delete;

  // line without its line break.
  void write(const std::string& line);

 private:
  enum class Output { pipe, socket, other };

  bool finish_rest();
  bool put(const std::string& text);
  ssize_t write_now(std::string_view text);

  int fd_;
  UniqueFd own_;  // the pipe's non-blocking description
  Output output_ = Output::other;
  std::string rest_;  // the end of a line the output took only in part
  std::size_t dropped_ = 0;
};

}  // namespace brenvale
