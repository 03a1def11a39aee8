/*
 * Keeps a set of held paths that the server consults through a callback and the test changes from
 * its own thread, with one mutex guarding both sets.
 */
#include "support/AnswerGate.hpp"

#include <mutex>
#include <set>

#include "server/AssetServer.hpp"

namespace brenvale::test_support {

// Shared with the server's hold, which runs on the server's thread.
struct AnswerGate::State {
  std::mutex mutex;
  std::set<std::string> held;
  std::set<std::string> asked;  // paths whose answers were held back
};

AnswerGate::AnswerGate(AssetServer& server) : state_(std::make_shared<State>()), server_(server) {
  // The callback owns a share of the state and not the gate, so it stays valid after the gate is
  // destroyed.
  server.set_hold([state = state_](const std::string& path) {
    std::lock_guard lock(state->mutex);
    if (!state->held.contains(path)) return false;
    state->asked.insert(path);
    return true;
  });
}

void AnswerGate::hold(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  state_->held.insert(path);
}

bool AnswerGate::has_held(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  return state_->asked.contains(path);
}

void AnswerGate::release(const std::string& path) {
  {
    std::lock_guard lock(state_->mutex);
    state_->held.erase(path);
  }
  // Called after unlocking, because the callback takes the same mutex.
  server_.recheck_held();
}

}  // namespace brenvale::test_support
