// The batch's worker processes and the rows' hand-out.
#include "app/shell/BatchWorkers.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>

#include "app/shell/LogoMaker.hpp"
#include "app/shell/MakerSession.hpp"

namespace brenvale {

namespace {

// Stands in Worker::row for no row in hand.
constexpr std::uint32_t kNone = UINT32_MAX;

// Loops because a stream socket may take only part of the bytes at a time. A call interrupted by a
// signal is tried again; false means the rest could not be sent.
bool send_all(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    // MSG_NOSIGNAL turns a write to a worker that has gone into an error return, where SIGPIPE
    // would by default end the whole batch.
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// False on an error, or when the other end closes before size bytes have come. A size of 0
// succeeds at once, which is how an empty fault is read.
bool receive_all(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool needs_catalog(const std::vector<LogoOrder>& orders) {
  return std::ranges::any_of(orders, &LogoMaker::needs_catalog);
}

// A worker: reads row indices until the batch closes its end, answers each with its fault.
[[noreturn]] void serve(int fd, const LogoMaker& maker, const std::vector<LogoOrder>& orders) {
  {
    // The session has a block of its own so that it is destroyed before _exit, which runs no
    // destructors.
    MakerSession session(maker, orders.front().size, needs_catalog(orders));
    std::uint32_t index = 0;
    while (receive_all(fd, &index, sizeof index) && index < orders.size()) {
      const std::string fault = session.make(orders[index]).error();
      const auto length = static_cast<std::uint32_t>(fault.size());
      if (!send_all(fd, &index, sizeof index) || !send_all(fd, &length, sizeof length) ||
          !send_all(fd, fault.data(), fault.size()))
        break;
    }
  }
  // The batch's own streams and exit handlers belong to the batch, not to its workers.
  ::_exit(0);
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::uint32_t row = kNone;  // the row it is making
};

// Also reaps the worker, blocking until it has exited, so it may be called only once for a pid.
std::string stopped_why(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return "the worker making it stopped";
  if (WIFSIGNALED(status))
    return "the worker making it was stopped by signal " + std::to_string(WTERMSIG(status));
  return "the worker making it stopped (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
}

// Keeps each worker busy with one row at a time: an answer frees the worker, which is then handed
// the row at next_. Rows before reported_ have been reported, and finished rows after it wait in
// done_.
class Pool {
 public:
  Pool(const LogoMaker& maker, const std::vector<LogoOrder>& orders,
       const BatchWorkers::Report& report)
      : maker_(maker), orders_(orders), report_(report) {}

  void run(int jobs) {
    for (int i = 0; i < jobs; ++i) start_worker();
    for (Worker& w : workers_) hand_out(w);
    while (reported_ < orders_.size()) {
      if (busy() == 0) {
        // No worker is left: the rows not made fail rather than wait for ever.
        if (next_ >= orders_.size()) break;
        finish(next_++, "no worker is left to make it");
        continue;
      }
      wait_for_answers();
    }
    for (Worker& w : workers_) close_worker(w, false);
  }

 private:
  void start_worker() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
    // Output still in the buffers would be copied into the child, where a later flush could print
    // it a second time.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      // The child inherits the batch's ends of the earlier workers' sockets. If it kept them,
      // those workers would not see end of file when the batch closes its own copy, and
      // close_worker would wait for them without end.
      for (const Worker& w : workers_) ::close(w.fd);
      serve(fds[1], maker_, orders_);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return;
    }
    workers_.push_back({pid, fds[0], kNone});
  }

  void hand_out(Worker& w) {
    if (w.fd < 0 || next_ >= orders_.size()) return;
    const auto index = static_cast<std::uint32_t>(next_);
    // When the send fails, next_ has not moved and w.row is still kNone, so no row is failed here:
    // the row goes to the next worker that comes free, or fails in run when none is left.
    if (!send_all(w.fd, &index, sizeof index)) {
      close_worker(w, true);
      return;
    }
    w.row = index;
    ++next_;
  }

  std::size_t busy() const {
    std::size_t n = 0;
    for (const Worker& w : workers_) n += w.fd >= 0 && w.row != kNone ? 1 : 0;
    return n;
  }

  void wait_for_answers() {
    std::vector<pollfd> polled;
    for (const Worker& w : workers_)
      if (w.fd >= 0 && w.row != kNone) polled.push_back({w.fd, POLLIN, 0});
    // Waits without a time limit. An interrupted poll just returns, and the loop in run calls
    // again.
    if (::poll(polled.data(), polled.size(), -1) < 0) return;
    for (const pollfd& p : polled)
      if (p.revents != 0)
        for (Worker& w : workers_)
          if (w.fd == p.fd) take_answer(w);
  }

  // An answer is the row's index, the fault's length and then the fault's bytes, in the order
  // serve sends them.
  void take_answer(Worker& w) {
    std::uint32_t index = 0, length = 0;
    std::string fault;
    bool ok = receive_all(w.fd, &index, sizeof index) && index == w.row &&
              receive_all(w.fd, &length, sizeof length);
    if (ok) {
      fault.resize(length);
      ok = receive_all(w.fd, fault.data(), length);
    }
    // After a short answer or a wrong index the stream cannot be followed any more, so the worker
    // is given up. Closing the socket also lets one that is still running come to its end.
    if (!ok) {
      close_worker(w, true);
      return;
    }
    w.row = kNone;
    finish(index, fault);
    hand_out(w);
  }

  // A worker gone with a row in hand fails that row, with the reason it stopped.
  void close_worker(Worker& w, bool died) {
    // Makes a second call harmless, as when the last pass in run meets workers that were closed
    // earlier.
    if (w.fd < 0) return;
    ::close(w.fd);
    w.fd = -1;
    if (died && w.row != kNone) {
      finish(w.row, stopped_why(w.pid));
      w.row = kNone;
      return;
    }
    ::waitpid(w.pid, nullptr, 0);
  }

  // Reports every row that is done and has no row before it still being made.
  void finish(std::size_t index, const std::string& fault) {
    // If row 2 finishes before rows 0 and 1, it waits in done_; row 0 is reported as soon as it
    // ends, and when row 1 ends, rows 1 and 2 go out together.
    done_.emplace(index, fault);
    for (auto it = done_.find(reported_); it != done_.end(); it = done_.find(reported_)) {
      report_(reported_, it->second);
      done_.erase(it);
      ++reported_;
    }
  }

  const LogoMaker& maker_;
  const std::vector<LogoOrder>& orders_;
  // Held by reference like the maker and the orders, so all three must outlive the pool.
  const BatchWorkers::Report& report_;
  std::vector<Worker> workers_;
  std::map<std::size_t, std::string> done_;
  std::size_t next_ = 0;
  std::size_t reported_ = 0;
};

}  // namespace

void BatchWorkers::run(const LogoMaker& maker, const std::vector<LogoOrder>& orders, int jobs,
                       const Report& report) {
  if (orders.empty()) return;
  // One worker would gain nothing over this process, so the rows are made here without a fork and
  // each is reported as it ends.
  if (jobs <= 1 || orders.size() == 1) {
    MakerSession session(maker, orders.front().size, needs_catalog(orders));
    for (std::size_t i = 0; i < orders.size(); ++i) report(i, session.make(orders[i]).error());
    return;
  }
  // No more workers than rows: 8 jobs for 3 orders start 3.
  Pool(maker, orders, report).run(static_cast<int>(std::min<std::size_t>(jobs, orders.size())));
}

}  // namespace brenvale
