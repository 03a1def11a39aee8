#include "platform/services/system/ProcessLauncher.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>

extern char** environ;

namespace brenvale {

namespace {

// The child starts with no blocked signals and SIGPIPE at its default, whatever this
// process has set for its own threads.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  SpawnAttributes() {
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

// True when the child has ended and is reaped (or is not ours to wait for).
bool reap(pid_t pid, int options) {
  for (;;) {
    pid_t r = ::waitpid(pid, nullptr, options);
    if (r == pid) return true;
    if (r == 0) return false;
    if (errno != EINTR) return true;
  }
}

}  // namespace

ProcessLauncher::~ProcessLauncher() {
  poll();
}

LaunchResult ProcessLauncher::launch(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return {false, "no program to start"};
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  SpawnAttributes attributes;
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], nullptr, &attributes.attr, args.data(), environ);
  if (rc != 0) {
    return {false, "could not start " + argv.front() + ": " + std::generic_category().message(rc)};
  }
  children_.push_back(pid);
  return {true, {}};
}

void ProcessLauncher::poll() {
  std::erase_if(children_, [](pid_t pid) { return reap(pid, WNOHANG); });
}

void ProcessLauncher::wait_all() {
  for (pid_t pid : children_) reap(pid, 0);
  children_.clear();
}

LaunchFn ProcessLauncher::as_function() {
  return [this](const std::vector<std::string>& argv) { return launch(argv); };
}

}  // namespace brenvale
