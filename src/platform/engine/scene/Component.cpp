// Component ownership, tasks and change notices.
#include "platform/engine/scene/Component.hpp"

#include <cassert>

#include "platform/core/TaskScheduler.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"

namespace brenvale {

// Ties a component to its node and to the engine it runs in: tasks go to that engine's scheduler,
// change notices to the node. A copy takes over only the Object part, so it begins with no node or
// engine and not yet created or started.
Component::Component(const Component& other) : Object(other) {}

Component::~Component() {
  expire();
  if (engine_) engine_->tasks().stop_all(this);
}

RectTransform& Component::rect() const {
  return node_->rect();
}

Engine* Component::engine() const {
  // The engine recorded at creation comes first, so tasks are started, counted and stopped in one
  // scheduler.
  if (engine_) return engine_;
  return node_ ? node_->engine() : nullptr;
}

DebugLog& Component::log() const {
  Engine* e = engine();
  assert(e && "component used outside a running screen");
  return e->log();
}

void Component::start_task(FrameTask task) {
  Engine* e = engine();
  assert(e && "frame task started outside a running screen");
  if (e) e->tasks().start(this, std::move(task));
}

void Component::stop_all_tasks() {
  if (Engine* e = engine()) e->tasks().stop_all(this);
}

std::size_t Component::task_count() const {
  Engine* e = engine();
  return e ? e->tasks().count(this) : 0;
}

void Component::changed() const {
  if (node_) node_->changed();
}

}  // namespace brenvale
