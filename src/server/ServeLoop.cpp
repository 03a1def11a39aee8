#include "server/ServeLoop.hpp"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace brenvale {
namespace {

constexpr std::size_t kScratchBytes = std::size_t{64} * 1024;
constexpr int kEventsPerWait = 128;
// Accepts per turn of the loop: a flood of connects cannot starve the requests of the
// connections already there, nor push a newcomer out before its request is read.
constexpr int kAcceptsPerTurn = 32;
// How long accepting rests when descriptors ran out.
constexpr std::chrono::milliseconds kAcceptPause{50};

}  // namespace

ServeLoop::ServeLoop(UniqueFd listener, AssetFolder folder, const ServerLimits& limits,
                     Connection::AccessLog log, Connection::Hold hold)
    : listener_(std::move(listener)),
      folder_(std::move(folder)),
      limits_(limits),
      log_(std::move(log)),
      hold_(std::move(hold)),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      recheck_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      scratch_(kScratchBytes) {
  if (!epoll_ || !wake_ || !recheck_) {
    error_ = std::string("cannot wait for connections: ") + std::strerror(errno);
    return;
  }
  watch(wake_.get(), false, EPOLL_CTL_ADD);
  watch(recheck_.get(), false, EPOLL_CTL_ADD);
  watch(listener_.get(), false, EPOLL_CTL_ADD);
}

void ServeLoop::request_stop() {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(wake_.get(), &one, sizeof one);
}

void ServeLoop::recheck_held() {
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(recheck_.get(), &one, sizeof one);
}

void ServeLoop::run() {
  std::vector<epoll_event> events(kEventsPerWait);
  bool stopping = !error_.empty();
  while (!stopping) {
    const int n = ::epoll_wait(epoll_.get(), events.data(), kEventsPerWait, wait_ms(Clock::now()));
    if (n < 0 && errno != EINTR) break;
    const Clock::time_point now = Clock::now();
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == wake_.get())
        stopping = true;
      else if (fd == recheck_.get())
        release_held(now);
      else if (fd == listener_.get())
        accept_new(now);
      else
        serve(fd, now);
    }
    expire(now);
  }
  slots_.clear();  // closes every connection; answers cut short are logged
  listener_.reset();
}

void ServeLoop::accept_new(Clock::time_point now) {
  for (int i = 0; i < kAcceptsPerTurn; ++i) {
    if (slots_.size() >= limits_.max_connections && !make_room(now)) return stop_accepting();
    UniqueFd socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket) {
      const int why = errno;
      if (why == ECONNABORTED || why == EINTR) continue;
      // Out of descriptors or memory: the connection stays queued until some are free.
      if (why != EAGAIN) {  // EWOULDBLOCK is EAGAIN on Linux
        descriptors_back_at_ = now + kAcceptPause;
        stop_accepting();
      }
      return;
    }
    add(std::move(socket), now);
  }
}

// Closes the connection that has given way longest (Connection::gives_way_from); false when
// none may. What it has been sent meanwhile is read first: a request that came makes it busy.
bool ServeLoop::make_room(Clock::time_point now) {
  while (true) {
    auto idlest = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      const auto from = it->second.connection->gives_way_from();
      if (from <= now &&
          (idlest == slots_.end() || from < idlest->second.connection->gives_way_from()))
        idlest = it;
    }
    if (idlest == slots_.end()) return false;
    Connection& c = *idlest->second.connection;
    if (c.on_ready(now, scratch_) && c.gives_way_from() > now) {
      settle(idlest, true);
      continue;
    }
    slots_.erase(idlest);
    return true;
  }
}

// Its request is often here already: it is read at once, not a turn of the loop later.
void ServeLoop::add(UniqueFd socket, Clock::time_point now) {
  int yes = 1;  // an answer's head and its first chunk leave at once, not after an ACK
  ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  const int fd = socket.get();
  watch(fd, false, EPOLL_CTL_ADD);
  slots_[fd] = {
      std::make_unique<Connection>(std::move(socket), folder_, limits_, log_, hold_, now)};
  serve(fd, now);
}

void ServeLoop::release_held(Clock::time_point now) {
  std::uint64_t count = 0;
  [[maybe_unused]] auto read = ::read(recheck_.get(), &count, sizeof count);
  for (auto it = slots_.begin(); it != slots_.end();)
    it = settle(it, it->second.connection->on_release(now, scratch_));
}

void ServeLoop::serve(int fd, Clock::time_point now) {
  auto it = slots_.find(fd);
  if (it == slots_.end()) return;
  settle(it, it->second.connection->on_ready(now, scratch_));
}

// Closes the connection unless keep, else watches its socket for what it waits for next.
ServeLoop::Slots::iterator ServeLoop::settle(Slots::iterator it, bool keep) {
  if (!keep) return slots_.erase(it);  // closing the socket also leaves the epoll set
  const bool output = it->second.connection->wants_to_send();
  if (output != it->second.watching_output) {
    watch(it->first, output, EPOLL_CTL_MOD);
    it->second.watching_output = output;
  }
  return std::next(it);
}

void ServeLoop::expire(Clock::time_point now) {
  for (auto it = slots_.begin(); it != slots_.end();) {
    Connection& c = *it->second.connection;
    it = c.deadline() <= now ? settle(it, c.on_deadline(now)) : std::next(it);
  }
  if (!accepting_ && accepting_from(now) <= now) {
    watch(listener_.get(), false, EPOLL_CTL_MOD);
    accepting_ = true;
  }
}

// When accepting may go on: descriptors are back, and a slot is free or may be freed.
ServeLoop::Clock::time_point ServeLoop::accepting_from(Clock::time_point now) const {
  auto room = now;
  if (slots_.size() >= limits_.max_connections) {
    room = Clock::time_point::max();
    for (const auto& [fd, slot] : slots_) room = std::min(room, slot.connection->gives_way_from());
  }
  return std::max(room, descriptors_back_at_);
}

// Until the nearest deadline, rounded up so a wait never ends just before it.
int ServeLoop::wait_ms(Clock::time_point now) const {
  auto nearest = accepting_ ? Clock::time_point::max() : accepting_from(now);
  for (const auto& [fd, slot] : slots_) nearest = std::min(nearest, slot.connection->deadline());
  if (nearest == Clock::time_point::max()) return -1;
  if (nearest <= now) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(nearest - now).count());
}

// Leaves the listening socket out of the wait, so newcomers stay in the kernel's backlog.
void ServeLoop::stop_accepting() {
  if (!accepting_) return;
  struct epoll_event none {};
  none.data.fd = listener_.get();
  ::epoll_ctl(epoll_.get(), EPOLL_CTL_MOD, listener_.get(), &none);
  accepting_ = false;
}

void ServeLoop::watch(int fd, bool output, int op) {
  struct epoll_event event {};
  event.events = output ? EPOLLOUT : EPOLLIN;
  event.data.fd = fd;
  ::epoll_ctl(epoll_.get(), op, fd, &event);
}

}  // namespace brenvale
