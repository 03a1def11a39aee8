#include "server/ListeningSocket.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace brenvale {
namespace {

// Connections the kernel holds ready for the loop: a burst (a whole category's pictures
// requested at once), and every newcomer while the loop is at its cap of connections. The
// kernel caps it further at net.core.somaxconn.
constexpr int kBacklog = SOMAXCONN;

int port_of(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
}

}  // namespace

Result<ListeningSocket> ListeningSocket::open(const std::string& host, int port) {
  ListeningSocket out;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string numeric = host == "localhost" ? "127.0.0.1" : host;
  if (::getaddrinfo(numeric.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
    return Failure{"not a valid IP address (give one such as 127.0.0.1, 0.0.0.0 or ::1)"};
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, ::freeaddrinfo);
  out.fd = UniqueFd(::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!out.fd) return Failure{std::string("no socket: ") + std::strerror(errno)};
  // SO_REUSEADDR allows a quick restart; SO_REUSEPORT is left off, as it would let a
  // second server share a taken port unnoticed.
  int yes = 1;
  ::setsockopt(out.fd.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(out.fd.get(), found->ai_addr, found->ai_addrlen) != 0 ||
      ::listen(out.fd.get(), kBacklog) != 0)
    return Failure{std::strerror(errno)};
  out.port = port_of(out.fd.get());
  return out;
}

}  // namespace brenvale
