// An owned file descriptor (socket, file, epoll or event descriptor): closed when it goes,
// moved but never copied, so no path out of a function leaks one.
#pragma once

#include <utility>

namespace brenvale {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes the descriptor now.
  void reset();

 private:
  int fd_ = -1;
};

}  // namespace brenvale
