// A host runs the engine's frames and feeds it input: the window host for people, the
// headless driver for tests and automation. Both drive the same engine and screens.
#pragma once

namespace brenvale {

class Engine;

class Host {
 public:
  virtual ~Host() = default;
  // Runs until the host is done; returns the process exit code.
  virtual int run(Engine& engine) = 0;
};

}  // namespace brenvale
