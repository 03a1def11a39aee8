// `brenvale serve` through the real binary: an address it cannot serve on is named in one
// line, with the reason, and the command ends with a failure status.
#include <arpa/inet.h>
#include <fcntl.h>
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
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "server/RawConnection.hpp"
#include "support/TempDir.hpp"

extern char** environ;

namespace brenvale {
namespace {

using namespace std::chrono_literals;

struct BinaryRun {
  int status = -1;  // the exit status; -1 when it had to be killed
  std::string output;
};

// Starts the binary with args, standard output and error on out; 0 when it could not.
pid_t spawn_binary(const std::vector<std::string>& args, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDERR_FILENO);
  std::vector<std::string> words{BRENVALE_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, BRENVALE_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
}

// Runs the binary with args, standard output and error together; killed after wait.
BinaryRun run_binary(const std::vector<std::string>& args, std::chrono::milliseconds wait = 10s) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = spawn_binary(args, out[1]);
  ::close(out[1]);
  BinaryRun run;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  bool ended = pid == 0;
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
  if (pid == 0) return run;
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

// `brenvale serve DIR` whose standard output is a pipe that the test reads only when it
// chooses; stopped by SIGTERM when it goes.
class ServeProcess {
 public:
  explicit ServeProcess(const std::string& dir) {
    if (::pipe2(out_, O_CLOEXEC) != 0) return;
    pid_ = spawn_binary({"serve", dir, "--port", "0"}, out_[1]);
    ::close(out_[1]);
    const std::string lead = "at http://127.0.0.1:";
    std::string first;
    while (pid_ != 0 && !first.ends_with("/\n") && read_more(first, 10s)) {
    }
    if (auto at = first.find(lead); at != std::string::npos)
      port_ = std::stoi(first.substr(at + lead.size()));
  }
  ~ServeProcess() {
    if (pid_ != 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_[0]);
  }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  int port() const { return port_; }
  // What it has written since the last call, read until nothing more comes for wait.
  std::string output(std::chrono::milliseconds wait) {
    std::string text;
    while (read_more(text, wait)) {
    }
    return text;
  }

 private:
  bool read_more(std::string& text, std::chrono::milliseconds wait) {
    pollfd p{out_[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    char chunk[4096];
    const ssize_t n = ::read(out_[0], chunk, sizeof chunk);
    if (n > 0) text.append(chunk, static_cast<std::size_t>(n));
    return n > 0;
  }

  int out_[2] = {-1, -1};
  pid_t pid_ = 0;
  int port_ = 0;
};

// Asks for path on c, opening a new connection when there is none or the last one closed;
// true when the answer came.
bool ask(std::unique_ptr<test_support::RawConnection>& c, int port, const std::string& path) {
  if (!c) c = std::make_unique<test_support::RawConnection>(port, 5s);
  c->send("GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
  auto answer = c->read_answer();
  if (!answer || answer->header("connection") == "close") c.reset();
  return answer.has_value();
}

// Nobody reads the pipe the access lines go to: serving goes on, lines that did not fit are
// counted, and the count is written once the pipe takes lines again.
TEST(ServeCommand, AnAccessLogNobodyReadsNeverStopsServing) {
  TempDir scratch;
  scratch.write("catalog.json", "{}");
  ServeProcess serve(scratch.path().string());
  ASSERT_GT(serve.port(), 0);
  const std::string long_path = "/" + std::string(300, 'x');  // some 320 bytes of log a line
  constexpr int kRequests = 1200;                             // beyond 64 KB of pipe
  std::unique_ptr<test_support::RawConnection> c;
  int answered = 0;
  while (answered < kRequests && ask(c, serve.port(), long_path)) ++answered;
  EXPECT_EQ(answered, kRequests);
  std::string log = serve.output(200ms);  // the pipe takes lines again
  ASSERT_TRUE(ask(c, serve.port(), "/catalog.json"));
  log += serve.output(500ms);
  // Each request's line is written, or counted in a count line written after it.
  std::istringstream lines(log);
  int written = 0, counted = 0, count_lines = 0;
  std::string last;
  const std::regex count_line("access log: ([1-9][0-9]*) lines dropped");
  for (std::string line; std::getline(lines, line); last = line) {
    std::smatch match;
    if (std::regex_match(line, match, count_line)) {
      counted += std::stoi(match[1]);
      ++count_lines;
    } else {
      written += line.starts_with("GET /");
    }
  }
  EXPECT_GT(count_lines, 0);
  EXPECT_GT(written, 60000 / 320);
  EXPECT_EQ(written + counted, kRequests + 1);
  EXPECT_EQ(last, "GET /catalog.json 200 2");
}

}  // namespace
}  // namespace brenvale
