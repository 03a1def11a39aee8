// Runs frames while something that happens on another thread (a loopback server's answer,
// a download) is awaited: bounded, and never a measure of time.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/scene/Engine.hpp"

namespace brenvale::test_support {

// Frames of engine until done holds, giving other threads time between them; false if it
// never held within the bound.
inline bool frames_until(Engine& engine, const std::function<bool()>& done) {
  for (int i = 0; i < 20000; ++i) {
    if (done()) return true;
    engine.frame();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return done();
}

}  // namespace brenvale::test_support
