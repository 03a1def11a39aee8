// Starts helper programs (xdg-open) without a shell: the program is looked up on PATH and
// every argument reaches it as one argv entry, whatever characters it holds. Children are
// reaped by poll(), so none is left a zombie. UI thread only.
#pragma once

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

namespace brenvale {

struct LaunchResult {
  bool ok = false;
  std::string error;  // why the program could not be started
};

// What the services that start programs take, so tests can record instead of starting.
using LaunchFn = std::function<LaunchResult(const std::vector<std::string>& argv)>;

class ProcessLauncher {
 public:
  ProcessLauncher() = default;
  // Reaps the children that have ended; ones still running are left to the system.
  ~ProcessLauncher();
  ProcessLauncher(const ProcessLauncher&) = delete;
  ProcessLauncher& operator=(const ProcessLauncher&) = delete;

  // Starts argv[0] with argv[1..] as its arguments; does not wait for it.
  LaunchResult launch(const std::vector<std::string>& argv);
  // Reaps children that have ended; the frame loop calls it once per frame.
  void poll();
  // Blocks until every child has ended and is reaped (tests, shutdown).
  void wait_all();
  // Children started and not yet reaped.
  std::size_t running() const { return children_.size(); }

  // A LaunchFn that starts programs through this launcher.
  LaunchFn as_function();

 private:
  std::vector<pid_t> children_;
};

}  // namespace brenvale
