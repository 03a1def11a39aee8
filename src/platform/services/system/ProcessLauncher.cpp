#include "platform/services/system/ProcessLauncher.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <system_error>
#include <utility>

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

struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

Failure system_error(const std::string& what, int code) {
  return {what + ": " + std::generic_category().message(code)};
}

// An anonymous in-memory file holding bytes, read from its start. The child gets its own
// descriptor of it, so the bytes stay readable for the child after this process lets go.
Result<void> memory_file(const std::string& bytes, Descriptor& out) {
  out.fd = ::memfd_create("brenvale-input", MFD_CLOEXEC);
  if (out.fd < 0) return system_error("cannot hold the program's input", errno);
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return system_error("cannot hold the program's input", errno);
    done += static_cast<std::size_t>(n);
  }
  if (::lseek(out.fd, 0, SEEK_SET) != 0)
    return system_error("cannot hold the program's input", errno);
  return {};
}

// The child's standard streams as the options ask.
Result<void> redirect(const LaunchOptions& options, FileActions& fa, Descriptor& input) {
  if (!options.input.empty()) {
    if (Result<void> held = memory_file(options.input, input); !held) return held;
    posix_spawn_file_actions_adddup2(&fa.actions, input.fd, STDIN_FILENO);
  }
  if (options.quiet) {
    posix_spawn_file_actions_addopen(&fa.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa.actions, STDOUT_FILENO, STDERR_FILENO);
  }
  return {};
}

// The child's exit status when it has ended and is reaped; -1 when a signal ended it or it
// is not ours to wait for; empty while it runs.
std::optional<int> reap(pid_t pid, int options) {
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, options);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r == 0) return std::nullopt;
    if (errno != EINTR) return -1;
  }
}

}  // namespace

ProcessLauncher::~ProcessLauncher() {
  reap_children(false, false);
}

Result<void> ProcessLauncher::launch(const std::vector<std::string>& argv, LaunchOptions options) {
  if (argv.empty() || argv.front().empty()) return Failure{"no program to start"};
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  FileActions fa;
  Descriptor input;
  if (Result<void> streams = redirect(options, fa, input); !streams)
    return Failure{"could not start " + argv.front() + ": " + streams.error()};
  SpawnAttributes attributes;
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], &fa.actions, &attributes.attr, args.data(), environ);
  if (rc != 0) return system_error("could not start " + argv.front(), rc);
  children_.push_back({pid, std::move(options.on_exit)});
  return {};
}

void ProcessLauncher::poll() {
  reap_children(false, true);
}

void ProcessLauncher::wait_all() {
  reap_children(true, true);
}

void ProcessLauncher::reap_children(bool block, bool notify) {
  std::vector<std::pair<std::function<void(int)>, int>> ended;
  std::erase_if(children_, [&](Child& child) {
    std::optional<int> status = reap(child.pid, block ? 0 : WNOHANG);
    if (status && child.on_exit) ended.emplace_back(std::move(child.on_exit), *status);
    return status.has_value();
  });
  // After the list is settled: a caller told here may start another program.
  if (notify)
    for (auto& [on_exit, status] : ended) on_exit(status);
}

LaunchFn ProcessLauncher::as_function() {
  return [this](const std::vector<std::string>& argv) { return launch(argv); };
}

}  // namespace brenvale
