/*
 * Keeps one owner per descriptor: reset closes it once, and a move leaves the source at -1.
 */
#include "server/UniqueFd.hpp"

#include <unistd.h>

namespace brenvale {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace brenvale
