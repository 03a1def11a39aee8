// The warm-up: the pool's nodes come on one a frame, each created as it comes on, then the
// advertising controller is asked to show its banner; the interstitial action.
#include "screens/AsyncStartscript.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "support/TestScreen.hpp"

namespace brenvale {
namespace {

using test_support::Recorder;
using Trace = std::vector<std::string>;

struct WarmUp : ::testing::Test {
  Engine engine{EngineOptions{.width = 100, .height = 100}};
  Trace trace;

  WarmUp() { AdsManager::reset_statics(); }
  ~WarmUp() override { AdsManager::reset_statics(); }

  // The advertising controller (first, so its instance is set before the warm-up is created),
  // then pool_size hidden nodes, then the warm-up over them.
  void start(int pool_size, bool with_ads) {
    engine.register_screen(0, "s", [this, pool_size, with_ads](Node& root) {
      if (with_ads) root.create_child("Ads").add_component<AdsManager>();
      std::vector<Handle<Node>> pool;
      for (int i = 0; i < pool_size; ++i) {
        Node& n = root.create_child("Node" + std::to_string(i));
        n.add_component<Recorder>(&trace, n.name() + ".");
        n.set_active(false);
        pool.emplace_back(&n);
      }
      root.create_child("Startup").add_component<AsyncStartscript>().pool = pool;
    });
    engine.load_screen(0);
  }
  AsyncStartscript& warm_up() { return *engine.find("Startup")->get_component<AsyncStartscript>(); }
  bool on(int i) { return engine.find("Node" + std::to_string(i))->active_self(); }
};

TEST_F(WarmUp, SwitchesThePoolOnOneNodeAFrameInOrder) {
  start(3, true);
  // The first node comes on as the warm-up is created, and is created with it.
  EXPECT_TRUE(on(0));
  EXPECT_FALSE(on(1));
  EXPECT_EQ(trace, (Trace{"Node0.create"}));
  engine.frame();
  EXPECT_TRUE(on(1));
  EXPECT_FALSE(on(2));
  EXPECT_FALSE(warm_up().warmed_up());
  engine.frame();
  EXPECT_TRUE(on(2));
  EXPECT_FALSE(warm_up().warmed_up());
  engine.frame();
  EXPECT_TRUE(warm_up().warmed_up());
  EXPECT_EQ(trace, (Trace{"Node0.create", "Node0.start", "Node0.update", "Node1.create",
                          "Node1.start", "Node0.update", "Node1.update", "Node2.create",
                          "Node2.start", "Node0.update", "Node1.update", "Node2.update"}));
}

TEST_F(WarmUp, AnEmptyPoolShowsTheBannerInTheFirstRunWithNoFrameWaited) {
  start(0, true);
  ASSERT_TRUE(AdsManager::instance);
  EXPECT_TRUE(warm_up().warmed_up());
  EXPECT_EQ(warm_up().task_count(), 0u);
}

TEST_F(WarmUp, WithoutAdvertisingTheWarmUpEndsAndTheInterstitialActionDoesNothing) {
  start(1, false);
  engine.frame();
  EXPECT_TRUE(warm_up().warmed_up());
  const std::size_t before = engine.log().size();
  warm_up().showintercetial();
  EXPECT_EQ(engine.log().size(), before);
}

TEST_F(WarmUp, TheInterstitialActionAsksTheAdvertisingController) {
  start(0, true);
  engine.frame();
  warm_up().showintercetial();
  auto lines = engine.log().lines_since(0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "show intersetial");
}

}  // namespace
}  // namespace brenvale
