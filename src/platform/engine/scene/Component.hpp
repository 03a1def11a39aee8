// The base of everything that sits on a node: views, widgets and the app's controllers.
//
// Life-cycle, called by the frame loop (see docs/engine.md):
//   on_create  once, when the node first becomes live in a screen (static instances go here)
//   on_start   once, before the first per-frame step (at the next frame's start step)
//   on_update  every frame while the node is live
//   on_focus / on_pause  host notices, delivered to every live component
//   on_live_changed      the node became live or stopped being live (told once per change)
//   on_will_draw         before a frame that will be drawn
// Frame tasks started here belong to this component and stop when it goes away.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/FrameTask.hpp"
#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class Node;
class Engine;
class DebugLog;
class Renderer;
class RectTransform;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Node& node() const { return *node_; }
  RectTransform& rect() const;
  // The engine of the node's screen; null while the node is not in one.
  Engine* engine() const;
  // The engine's debug log (a component always lives in an engine when it runs).
  DebugLog& log() const;

  // Runs task to its first wait now; it is resumed by the frame loop until it ends.
  void start_task(FrameTask task);
  // Stops every task of this component; safe from inside one of them.
  void stop_all_tasks();
  std::size_t task_count() const;

  virtual void on_create() {}
  virtual void on_start() {}
  virtual void on_update() {}
  virtual void on_focus(bool /*focused*/) {}
  virtual void on_pause(bool /*paused*/) {}
  virtual void on_live_changed(bool /*live*/) {}

  // True when something it draws changed in place, without a setter (a shared preset);
  // asked of every live component when no setter has asked for the frame to be drawn.
  virtual bool needs_redraw() const { return false; }
  // Just before a frame is drawn (after tasks and tweens): last chance to rebuild meshes.
  virtual void on_will_draw() {}
  // Draws the component's state; called in tree order for live nodes.
  virtual void draw(Renderer& /*renderer*/) const {}
  // True when the node's children are drawn only inside its rectangle.
  virtual bool clips_children() const { return false; }
  // On a top-level node, each frame: the screen's size in pixels (a canvas covers it).
  virtual void fit_screen(int /*width*/, int /*height*/) {}
  // True when the input module should treat this as a target under a finger.
  virtual bool blocks_touches() const { return false; }

  // A deep copy for cloning a template, without what code attached at run time.
  virtual std::unique_ptr<Component> clone() const = 0;
  // The type's name, as the driver's dump shows it.
  virtual std::string type_name() const = 0;
  // Adds the component's state to the driver's dump.
  virtual void dump(nlohmann::json& /*out*/) const {}

  bool created() const { return created_; }
  bool started() const { return started_; }

 protected:
  // Tells the frame loop that the next frame must be drawn.
  void changed() const;
  // Setters of drawn properties: stores value and asks for a redraw, unless it is the same.
  template <class T, class U>
  void set_drawn(T& field, U&& value) {
    if (field == value) return;
    field = std::forward<U>(value);
    changed();
  }

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  Engine* engine_ = nullptr;  // the engine it was created in
  bool created_ = false;
  bool started_ = false;
  bool live_notified_ = false;  // the last on_live_changed it heard, or would have
};

// Supplies clone() through the copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace brenvale
