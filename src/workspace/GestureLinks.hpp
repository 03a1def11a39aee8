// Ties a controller's handlers and recognisers to the gesture host for the controller's life:
// the host outlives screens, so on destruction each handler is unsubscribed and each
// recogniser removed. A copy (a cloned controller) is tied to nothing. UI thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/gesture/GestureRecognizer.hpp"

namespace brenvale {

class Engine;

class GestureLinks {
 public:
  GestureLinks() = default;
  GestureLinks(const GestureLinks&) {}
  GestureLinks& operator=(const GestureLinks&) = delete;
  ~GestureLinks();

  // Subscribes handler to recognizer and adds it to the engine's gesture host (if there is
  // an engine and it has one).
  void link(Engine* engine, const std::shared_ptr<GestureRecognizer>& recognizer,
            GestureRecognizer::StateHandler handler);
  // Unsubscribes a recogniser linked here and takes it out of the host; others are left alone.
  void unlink(const GestureRecognizer* recognizer);

 private:
  struct Link {
    std::shared_ptr<GestureRecognizer> recognizer;
    int subscription = 0;
  };
  void release(const Link& link) const;

  Engine* engine_ = nullptr;  // outlives its screens' components
  std::vector<Link> links_;
};

}  // namespace brenvale
