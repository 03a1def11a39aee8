// A real engine with its gesture host, fingers to put down, and a record of every report.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

struct GestureReport {
  std::string who;
  GestureState state;
  std::uint64_t frame;
  float value;  // the recogniser's own value (multiplier, delta); 0 for press-and-drag
  Vec2 focus;
};

inline EngineOptions screen_options() {
  EngineOptions o;
  o.width = 1080;
  o.height = 1920;
  return o;
}

struct GestureFixture : ::testing::Test {
  Engine engine{screen_options()};
  std::shared_ptr<GestureHost> host = GestureHost::install(engine);
  std::vector<GestureReport> reports;

  // Records every report of the recogniser under a name; `value` reads its own value.
  template <class R>
  void record(const std::string& who, R& recognizer, std::function<float(R&)> value = {}) {
    recognizer.on_state_updated([this, who, value](GestureRecognizer& r) {
      auto& own = static_cast<R&>(r);
      reports.push_back(
          {who, r.state(), engine.clock().frame(), value ? value(own) : 0.0f, r.focus()});
    });
  }

  void down(int id, Vec2 p) { post(InputEvent::Kind::TouchDown, id, p); }
  void move(int id, Vec2 p) { post(InputEvent::Kind::TouchMove, id, p); }
  void up(int id, Vec2 p) { post(InputEvent::Kind::TouchUp, id, p); }
  void post(InputEvent::Kind kind, int id, Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.touch_id = id;
    e.position = p;
    engine.post_input(e);
  }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine.frame();
  }
  void play(const GestureScript::Frames& frames) { GestureScript::play(engine, frames); }

  std::vector<GestureReport> of(const std::string& who) const {
    std::vector<GestureReport> out;
    for (const auto& r : reports)
      if (r.who == who) out.push_back(r);
    return out;
  }
  // The states reported, with runs of Executing folded into one.
  std::vector<GestureState> states(const std::string& who) const {
    std::vector<GestureState> out;
    for (const auto& r : of(who))
      if (out.empty() || r.state != GestureState::Executing || out.back() != r.state)
        out.push_back(r.state);
    return out;
  }
  // The product (or sum) of the values of the Executing reports.
  float executing_product(const std::string& who) const {
    float p = 1;
    for (const auto& r : of(who))
      if (r.state == GestureState::Executing) p *= r.value;
    return p;
  }
  float executing_sum(const std::string& who) const {
    float s = 0;
    for (const auto& r : of(who))
      if (r.state == GestureState::Executing) s += r.value;
    return s;
  }
};

inline std::vector<GestureState> seq(std::initializer_list<GestureState> s) {
  return s;
}

}  // namespace brenvale
