/*
 * Starts Xvfb as a child process, learns its display number through a pipe, and terminates it on
 * destruction. The constructor blocks until the number has arrived or the pipe closes; a failed
 * start leaves name_ empty, which running() reports.
 */
#include "support/VirtualDisplay.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace brenvale::test_support {

bool VirtualDisplay::tools_installed(const std::vector<std::string>& programs) {
  for (const auto& p : programs)
    if (std::system(("command -v " + p + " >/dev/null 2>&1").c_str()) != 0) return false;
  return true;
}

VirtualDisplay::VirtualDisplay() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  // Xvfb writes the display number it took to fd 3, then serves.
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The duplicate at 3 survives the exec, while the pipe's original descriptors close with it.
  posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"Xvfb",    "-displayfd", "3",        "-nolisten", "tcp",
                        "-screen", "0",          "64x64x24", nullptr};
  if (posix_spawnp(&pid_, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
  // The parent's write end is closed next; otherwise the read below would never see the end of the
  // pipe if Xvfb died early.
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  std::string number;
  char c = 0;
  while (pid_ && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // Signalling process 0 would reach this test's whole process group.
  if (!pid_) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string output_of(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  std::array<char, 4096> buf{};
  for (std::size_t n; p && (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
    out.append(buf.data(), n);
  // The exit status is ignored, so output printed before a failure is kept.
  if (p) ::pclose(p);
  return out;
}

}  // namespace brenvale::test_support
