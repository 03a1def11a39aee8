// `brenvale serve` through the real binary: an address it cannot serve on is named in one
// line, with the reason, and the command ends with a failure status.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/TempDir.hpp"

extern char** environ;

namespace brenvale {
namespace {

using namespace std::chrono_literals;

struct BinaryRun {
  int status = -1;  // the exit status; -1 when it had to be killed
  std::string output;
};

// Runs the binary with args, standard output and error together; killed after wait.
BinaryRun run_binary(const std::vector<std::string>& args, std::chrono::milliseconds wait = 10s) {
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> words{BRENVALE_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, BRENVALE_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  BinaryRun run;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  bool ended = spawned != 0;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char chunk[4096];
    ssize_t n = ::read(out[0], chunk, sizeof chunk);
    if (n <= 0)
      ended = true;
    else
      run.output.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (spawned != 0) return run;
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ServeCommand, AnAddressItCannotServeOnIsNamedInOneLine) {
  TempDir scratch;
  int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(taken, 1), 0);
  ASSERT_EQ(::getsockname(taken, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const std::string port = std::to_string(ntohs(addr.sin_port));
  struct Case {
    std::vector<std::string> options;
    std::string line;
  } cases[] = {
      {{"--host", "999.1.1.1"}, "serve: cannot listen on 999.1.1.1:0: not a valid IP address"},
      {{"--host", "example.invalid"},
       "serve: cannot listen on example.invalid:0: not a valid IP address"},
      {{"--port", port}, "serve: cannot listen on 127.0.0.1:" + port + ": Address already in use"},
  };
  for (const auto& one : cases) {
    std::vector<std::string> args{"serve", scratch.path().string()};
    args.insert(args.end(), one.options.begin(), one.options.end());
    BinaryRun run = run_binary(args);
    EXPECT_GT(run.status, 0) << one.line;
    EXPECT_THAT(run.output, ::testing::StartsWith(one.line)) << one.line;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
  ::close(taken);
}

}  // namespace
}  // namespace brenvale
