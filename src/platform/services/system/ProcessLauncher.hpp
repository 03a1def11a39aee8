// Starts helper programs (xdg-open, the clipboard helpers) without a shell: the program is
// looked up on PATH and every argument reaches it as one argv entry, whatever characters it
// holds. Children are reaped by poll(), so none is left a zombie; a caller that asked to hear
// of a child's end hears it from there, on the UI thread. UI thread only.
#pragma once

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Result.hpp"

namespace brenvale {

// What the services that start programs take, so tests can record instead of starting; a
// failure says why the program could not be started.
using LaunchFn = std::function<Result<void>(const std::vector<std::string>& argv)>;

// How a program is started, beyond its arguments.
struct LaunchOptions {
  // Bytes the program reads as its standard input, held in memory that the program keeps
  // for as long as it needs them; empty: it shares this process's standard input.
  std::string input;
  // Standard output and error go to /dev/null: for helpers that stay in the background,
  // which must not hold this process's pipes open.
  bool quiet = false;
  // Called from poll() or wait_all() once the program has ended, with its exit status (-1
  // when a signal ended it). Not called once the launcher is gone.
  std::function<void(int status)> on_exit;
};

class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  // Reaps the children that have ended, telling no one; ones still running are left to the
  // system.
  ~ProcessLauncher();
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  // Starts argv[0] with argv[1..] as its arguments; does not wait for it.
  Result<void> launch(const std::vector<std::string>& argv, LaunchOptions options = {});
  // Reaps children that have ended; the frame loop calls it once per frame.
  void poll();
  // Blocks until every child has ended and is reaped (tests, shutdown).
  void wait_all();
  // Children started and not yet reaped.
  std::size_t running() const { return children_.size(); }

  // A LaunchFn that starts programs through this launcher.
  LaunchFn as_function();

 private:
  struct Child {
    pid_t pid = 0;
    std::function<void(int status)> on_exit;
  };
  // Reaps the children that have ended (all of them, waiting, when block), then tells
  // their callers when notify.
  void reap_children(bool block, bool notify);

  std::vector<Child> children_;
};

}  // namespace brenvale
