// The editor screen as designed, installed on a headless engine of 540 x 960 with gestures,
// for tests that drive it as a finger would (tap) or through its buttons (click). A test may
// give it a data folder and the services its screens look up as they are made.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/shell/App.hpp"
#include "app/shell/Settings.hpp"
#include "platform/engine/gesture/GestureHost.hpp"
#include "platform/engine/gesture/GestureScript.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "support/GalleryFolders.hpp"

namespace brenvale::test_support {

struct DesignedEditor {
  struct Options {
    Settings settings;
    std::string data_dir;
    std::function<void(Engine&)> provide;  // before the screens are installed
    std::string locale = "en_US";
  };

  explicit DesignedEditor(const Settings& settings = {}) : DesignedEditor(Options{settings}) {}
  explicit DesignedEditor(const Options& setup)
      : engine(EngineOptions{
            .width = 540, .height = 960, .data_dir = setup.data_dir, .locale = setup.locale}) {
    if (setup.provide) setup.provide(engine);
    GestureHost::install(engine);
    App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets", setup.settings);
    frames(2);
  }

  // Pictures decoded in the background are in before each frame.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      finish_pictures(engine);
      engine.frame();
    }
  }
  Node& node(const std::string& path) {
    Node* n = engine.find(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  // Presses and releases at the centre of the node, a frame each.
  void tap(const std::string& path) {
    Vec2 c = node(path).rect().screen_rect().center();
    GestureScript::play(
        engine, {{{InputEvent::Kind::TouchDown, 0, c}}, {{InputEvent::Kind::TouchUp, 0, c}}});
  }
  // Runs the node's button's click actions, wherever it is.
  void click(const std::string& path) { node(path).get_component<Button>()->click(); }

  Engine engine;
};

}  // namespace brenvale::test_support
