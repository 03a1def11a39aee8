// A small engine with one screen built by the test, for tests that need a running tree.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Canvas.hpp"

namespace brenvale::test_support {

// A canvas of scale 1 covering the screen, under which the test builds its nodes.
struct TestScreen {
  explicit TestScreen(std::function<void(Node& canvas)> build, int width = 400, int height = 300,
                      bool partial_redraw = true)
      : engine({.width = width, .height = height, .partial_redraw = partial_redraw}) {
    engine.register_screen(0, "test", [build](Node& root) {
      Node& canvas = root.create_child("Canvas");
      canvas.add_component<Canvas>();
      build(canvas);
    });
    engine.load_screen(0);
  }
  Node& node(const std::string& path) { return *engine.find("Canvas/" + path); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  void set_clear(Color c) { engine.set_clear_color(c); }
  // Presses and releases at a screen point, a frame each.
  void tap(Vec2 p) {
    engine.post_input({InputEvent::Kind::TouchDown, 0, p});
    engine.frame();
    engine.post_input({InputEvent::Kind::TouchUp, 0, p});
    engine.frame();
  }

  Engine engine;
};

// A component that records its life-cycle calls into a shared trace.
class Recorder : public Cloneable<Recorder> {
 public:
  explicit Recorder(std::vector<std::string>* trace = nullptr, std::string tag = "")
      : trace_(trace), tag_(std::move(tag)) {}
  void on_create() override { note("create"); }
  void on_start() override { note("start"); }
  void on_update() override { note("update"); }
  void on_focus(bool f) override { note(f ? "focus" : "blur"); }
  void on_pause(bool p) override { note(p ? "pause" : "resume"); }
  std::string type_name() const override { return "Recorder"; }
  void note(const std::string& what) {
    if (trace_) trace_->push_back(tag_ + what);
  }

 private:
  std::vector<std::string>* trace_;
  std::string tag_;
};

}  // namespace brenvale::test_support
