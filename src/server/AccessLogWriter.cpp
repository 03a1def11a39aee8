#include "server/AccessLogWriter.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvale {

AccessLogWriter::AccessLogWriter(int fd) : fd_(fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return;
  if (S_ISSOCK(info.st_mode)) {
    output_ = Output::socket;
  } else if (S_ISFIFO(info.st_mode)) {
    own_ = UniqueFd(
        ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (own_) output_ = Output::pipe;
  }
}

void AccessLogWriter::write(const std::string& line) {
  // The count and the line in one write: a short write of lines this size is whole or none.
  const std::string count =
      dropped_ > 0 ? "access log: " + std::to_string(dropped_) + " lines dropped\n" : "";
  if (finish_rest() && put(count + line + "\n"))
    dropped_ = 0;
  else
    ++dropped_;
}

// True when nothing of an earlier line is left to write.
bool AccessLogWriter::finish_rest() {
  if (rest_.empty()) return true;
  const ssize_t n = write_now(rest_);
  if (n > 0) rest_.erase(0, static_cast<std::size_t>(n));
  return rest_.empty();
}

// False when the output took nothing of text; what it left goes out before anything else.
bool AccessLogWriter::put(const std::string& text) {
  const ssize_t n = write_now(text);
  if (n <= 0) return false;
  rest_ = text.substr(static_cast<std::size_t>(n));
  return true;
}

// Bytes written, or -1 when the output would make us wait.
ssize_t AccessLogWriter::write_now(std::string_view text) {
  switch (output_) {
    case Output::pipe:
      return ::write(own_.get(), text.data(), text.size());
    case Output::socket:
      return ::send(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    case Output::other:
      break;
  }
  // A file takes it at once; a terminal may not (stopped with Ctrl-S, or slow).
  pollfd ready{fd_, POLLOUT, 0};
  if (::poll(&ready, 1, 0) != 1 || !(ready.revents & POLLOUT)) return -1;
  return ::write(fd_, text.data(), text.size());
}

}  // namespace brenvale
