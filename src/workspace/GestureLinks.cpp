// Linking and unlinking recognisers.
#include "workspace/GestureLinks.hpp"

#include <algorithm>

#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

// Adds recognisers to the engine's gesture host and undoes that in release(), which the destructor
// calls for the links still held and unlink() for a single one.
GestureLinks::~GestureLinks() {
  for (const Link& l : links_) release(l);
}

void GestureLinks::link(Engine* engine, const std::shared_ptr<GestureRecognizer>& recognizer,
                        GestureRecognizer::StateHandler handler) {
  // One engine serves all links: release() looks for the host in the last one given here.
  engine_ = engine;
  links_.push_back({recognizer, recognizer->on_state_updated(std::move(handler))});
  if (GestureHost* host = engine ? engine->service<GestureHost>() : nullptr) host->add(recognizer);
}

void GestureLinks::unlink(const GestureRecognizer* recognizer) {
  auto it = std::find_if(links_.begin(), links_.end(),
                         [&](const Link& l) { return l.recognizer.get() == recognizer; });
  if (it == links_.end()) return;
  // Moved out before erase() destroys the element, so the recogniser stays alive until release()
  // is done with it.
  Link gone = std::move(*it);
  links_.erase(it);
  release(gone);
}

void GestureLinks::release(const Link& link) const {
  link.recognizer->unsubscribe(link.subscription);
  // Asked afresh, so a host that has since been replaced is never touched.
  if (GestureHost* host = engine_ ? engine_->service<GestureHost>() : nullptr)
    host->remove(*link.recognizer);
}

}  // namespace brenvale
