// The loading screen's controller: the low-memory resolution (the bound and the rounding),
// what a host may refuse of it, and the background load that hands over to the editor.
#include "screens/LoadScenemANAGER.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {
namespace {

struct Loading {
  Engine engine;
  explicit Loading(EngineOptions options) : engine(std::move(options)) {
    engine.register_screen(0, "loading", [](Node& root) {
      root.create_child("Loading").add_component<LoadScenemANAGER>();
    });
    engine.register_screen(1, "editor", [](Node& root) { root.create_child("Editor"); });
    engine.load_screen(0);
  }
  LoadScenemANAGER* manager() {
    Node* n = engine.find("Loading");
    return n ? n->get_component<LoadScenemANAGER>() : nullptr;
  }
};

TEST(LoadScenemANAGER, HalvesTheResolutionBelow2000MegabytesOnly) {
  struct Case {
    int memory_mb, width, height;
    int expect_width, expect_height;
    bool expect_fullscreen;
    int expect_hz;
  };
  const Case cases[] = {
      {2000, 1080, 1920, 1080, 1920, false, 60},  // exactly 2000 keeps it
      {1999, 1080, 1920, 540, 960, true, 30},
      {512, 1081, 1921, 540, 960, true, 30},   // odd sizes are cut down
      {0, 1080, 1920, 1080, 1920, false, 60},  // a size that could not be read is not small
  };
  for (const Case& c : cases) {
    Loading l({.width = c.width, .height = c.height, .memory_mb = c.memory_mb});
    l.engine.frame();
    EXPECT_EQ(l.engine.screen_width(), c.expect_width) << c.memory_mb;
    EXPECT_EQ(l.engine.screen_height(), c.expect_height) << c.memory_mb;
    EXPECT_EQ(l.engine.fullscreen(), c.expect_fullscreen) << c.memory_mb;
    EXPECT_EQ(l.engine.refresh_rate(), c.expect_hz) << c.memory_mb;
  }
}

TEST(LoadScenemANAGER, AHostMayKeepTheWindowAWindow) {
  Loading l({.width = 450, .height = 800, .memory_mb = 1024});
  std::vector<DisplayMode> asked;
  l.engine.set_display_handler([&](const DisplayMode& m) {
    asked.push_back(m);
    return DisplayMode{m.width, m.height, false, m.refresh_hz};
  });
  l.engine.frame();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].width, 225);
  EXPECT_EQ(asked[0].height, 400);
  EXPECT_TRUE(asked[0].fullscreen);
  EXPECT_EQ(asked[0].refresh_hz, 30);
  EXPECT_FALSE(l.engine.fullscreen());
  EXPECT_EQ(l.engine.screen_width(), 225);
}

TEST(LoadScenemANAGER, LoadsTheEditorInTheBackgroundUntilItReplacesTheLoadingScreen) {
  Loading l({.width = 100, .height = 100});
  l.engine.frame();  // the screen starts, and with it the loading task
  std::vector<float> progress;
  for (int i = 0; i < 30 && l.engine.screen_index() == 0; ++i) {
    ASSERT_EQ(l.manager()->task_count(), 1u);  // waiting a frame at a time
    progress.push_back(l.manager()->progress());
    l.engine.frame();
  }
  EXPECT_EQ(l.engine.screen_index(), 1);
  EXPECT_NE(l.engine.find("Editor"), nullptr);
  EXPECT_EQ(l.engine.find("Loading"), nullptr);
  // The loading screen stood for a few frames with a progress that only grew.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.back(), 1.0f);
}

}  // namespace
}  // namespace brenvale
