/*
 * Pins down the simulated network's behaviour as a sequence of polls: a request is made, time is
 * moved by hand, and the events and on-screen state are compared after the poll. A load ends once
 * its delay has passed since the last poll before the request; a show opens at the next poll, and
 * its playing time counts from there. Handlers write into one shared log that is emptied between
 * steps, so an expectation covers only what happened since the previous one. The polls use
 * absolute times, so the numbers in a test have to be read together.
 */
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace brenvale {
namespace {

// Records every event of the objects it subscribes to, as "kind:detail" lines.
struct Recorder {
  std::vector<std::string> events;
  std::thread::id reward_thread;

  // The handlers keep a pointer to this recorder, so it must stay in place for as long as they can
  // run. They replace the advert's earlier handlers, and a test that assigns its own afterwards
  // replaces these.
  void watch(FullScreenAd& ad) {
    auto& e = ad.events();
    e.on_loaded = [this] { events.push_back("loaded"); };
    e.on_failed_to_load = [this](const AdError& err) {
      events.push_back("load failed:" + err.message);
    };
    e.on_opening = [this] { events.push_back("opening"); };
    e.on_failed_to_show = [this](const AdError& err) {
      events.push_back("show failed:" + err.message);
    };
    e.on_earned_reward = [this](const Reward&) {
      reward_thread = std::this_thread::get_id();
      events.push_back("reward");  // the poll waits for this handler, so no race
    };
    e.on_closed = [this] { events.push_back("closed"); };
  }
  void watch(BannerView& banner) {
    auto& e = banner.events();
    e.on_loaded = [this] { events.push_back("loaded"); };
    e.on_failed_to_load = [this](const AdError& err) {
      events.push_back("load failed:" + err.message);
    };
  }
  // Hands over the log and leaves it empty, so two calls in a row never report the same event
  // twice.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;

AdNetworkBehavior quick() {
  AdNetworkBehavior b;
  b.load_delay_seconds = 0.5;
  b.fullscreen_seconds = 2;
  return b;
}

struct SimulatedAdNetworkTest : ::testing::Test {
  SimulatedAdNetwork network{quick()};
  Recorder rec;
  double now = 0;

  // Returns an advert ready to show, with its "loaded" line already discarded. The first call
  // polls at 1 and the second at 2; the tests then poll with times of their own, which do not move
  // now. A kind other than Rewarded gives an interstitial.
  std::shared_ptr<FullScreenAd> loaded(AdKind kind) {
    auto ad = kind == AdKind::Rewarded ? network.create_rewarded("rewarded-unit")
                                       : network.create_interstitial("interstitial-unit");
    rec.watch(*ad);
    ad->load(AdRequest{});
    network.poll(now += 1);
    rec.take();
    return ad;
  }
};

// A default thread id stands for no thread, so it shows that the callback has not run inside
// initialize. A poll at time zero is enough to run it.
TEST_F(SimulatedAdNetworkTest, InitialiseCompletesAtTheNextPollOnTheCallingThread) {
  std::thread::id called_on;
  network.initialize([&] { called_on = std::this_thread::get_id(); });
  EXPECT_EQ(called_on, std::thread::id{});
  network.poll(0);
  EXPECT_EQ(called_on, std::this_thread::get_id());
}

// The delay and poll_at both count from the poll at 10 that comes before the requests.
struct LoadCase {
  const char* name;
  bool fill;
  double delay;
  double poll_at;
  Events expected;
};

class SimulatedAdNetworkLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SimulatedAdNetworkLoad, EveryKindEndsItsLoadAfterTheDelay) {
  const LoadCase& c = GetParam();
  AdNetworkBehavior b;
  b.fill = c.fill;
  b.load_delay_seconds = c.delay;
  SimulatedAdNetwork network(b);
  // Moves the clock off zero before the requests. If the delay were counted from zero, the rows
  // that expect nothing at 10.49 would find their loads finished.
  network.poll(10);
  Recorder rec;
  auto banner = network.create_banner("b", BannerSize::MediumRectangle, BannerPosition::Center);
  auto interstitial = network.create_interstitial("i");
  auto rewarded = network.create_rewarded("r");
  rec.watch(*banner);
  rec.watch(*interstitial);
  rec.watch(*rewarded);
  banner->load(AdRequest{});
  interstitial->load(AdRequest{});
  rewarded->load(AdRequest{});
  network.poll(10 + c.poll_at);
  EXPECT_EQ(rec.take(), c.expected);
  // The size is tested first because rows that expect no events have no element 0 to read. Three
  // failure lines pass the size test but not the second one.
  bool done_and_filled = c.expected.size() == 3 && c.expected[0] == "loaded";
  EXPECT_EQ(interstitial->is_loaded(), done_and_filled);
  EXPECT_EQ(rewarded->is_loaded(), done_and_filled);
  EXPECT_EQ(network.banners().size(), done_and_filled ? 1u : 0u);
}

const Events kThreeLoaded{"loaded", "loaded", "loaded"};
const Events kThreeNoFill{"load failed:No fill.", "load failed:No fill.", "load failed:No fill."};

// With a delay of 0.5 the load is pending at 10.49 and done at 10.5, so the boundary itself counts
// as done. The zero-delay row polls at 10 a second time: a poll that does not advance the clock
// still finishes the load.
INSTANTIATE_TEST_SUITE_P(Cases, SimulatedAdNetworkLoad,
                         ::testing::Values(LoadCase{"FillBeforeDelay", true, 0.5, 0.49, {}},
                                           LoadCase{"FillAtDelay", true, 0.5, 0.5, kThreeLoaded},
                                           LoadCase{"NoFillBeforeDelay", false, 0.5, 0.49, {}},
                                           LoadCase{"NoFillAtDelay", false, 0.5, 0.5, kThreeNoFill},
                                           LoadCase{"ZeroDelayStillWaitsForAPoll", true, 0, 0,
                                                    kThreeLoaded},
                                           LoadCase{"LongDelay", true, 30, 29.9, {}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SimulatedAdNetworkTest, BannerShowsWhereAndAsWhatItWasMade) {
  auto banner =
      network.create_banner("bottom-unit", BannerSize::AnchoredAdaptive, BannerPosition::Bottom);
  banner->load(AdRequest{});
  EXPECT_TRUE(network.banners().empty());
  // No poll has come before the request, so its half-second delay is counted from zero.
  network.poll(0.5);
  auto shown = network.banners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].unit_id, "bottom-unit");
  EXPECT_EQ(shown[0].size, BannerSize::AnchoredAdaptive);
  EXPECT_EQ(shown[0].position, BannerPosition::Bottom);
}

// One banner is destroyed through its own call and the other by releasing its last reference; both
// vanish without a poll. A load on the destroyed one is ignored and reports neither success nor
// failure.
TEST_F(SimulatedAdNetworkTest, DestroyedOrDroppedBannersLeaveTheScreenAndStayGone) {
  auto centre = network.create_banner("c", BannerSize::MediumRectangle, BannerPosition::Center);
  auto bottom = network.create_banner("b", BannerSize::AnchoredAdaptive, BannerPosition::Bottom);
  rec.watch(*centre);
  centre->load(AdRequest{});
  bottom->load(AdRequest{});
  network.poll(1);
  ASSERT_EQ(network.banners().size(), 2u);
  rec.take();

  centre->destroy();
  bottom.reset();
  EXPECT_TRUE(network.banners().empty());
  centre->load(AdRequest{});
  network.poll(5);
  EXPECT_TRUE(network.banners().empty());
  EXPECT_TRUE(rec.take().empty());
}

// A failed reload is reported but does not take away the advert that the earlier load put on
// screen.
TEST_F(SimulatedAdNetworkTest, BannerReloadWithoutFillKeepsTheAdvertItShows) {
  auto banner = network.create_banner("c", BannerSize::MediumRectangle, BannerPosition::Center);
  rec.watch(*banner);
  banner->load(AdRequest{});
  network.poll(1);
  auto b = quick();
  b.fill = false;
  network.set_behavior(b);
  banner->load(AdRequest{});
  network.poll(2);
  EXPECT_EQ(rec.take(), (Events{"loaded", "load failed:No fill."}));
  EXPECT_EQ(network.banners().size(), 1u);
}

// The advert opens at 2 and plays for two seconds, so at 3.5 there is 0.5 left and at 4 it closes.
// It stops counting as loaded once it opens, since one load serves one show.
TEST_F(SimulatedAdNetworkTest, InterstitialOpensAtNextPollPlaysThenClosesByItself) {
  auto ad = loaded(AdKind::Interstitial);
  ad->show();
  EXPECT_FALSE(network.fullscreen());
  network.poll(2);
  EXPECT_EQ(rec.take(), (Events{"opening"}));
  EXPECT_FALSE(ad->is_loaded());
  network.poll(3.5);
  auto shown = network.fullscreen();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->kind, AdKind::Interstitial);
  EXPECT_EQ(shown->unit_id, "interstitial-unit");
  EXPECT_DOUBLE_EQ(shown->seconds_left, 0.5);
  EXPECT_FALSE(shown->closable);
  network.poll(4);
  EXPECT_EQ(rec.take(), (Events{"closed"}));
  EXPECT_FALSE(network.fullscreen());
}

TEST_F(SimulatedAdNetworkTest, ConfiguredFailureToShowReportsItsMessageAndShowsNothing) {
  auto b = quick();
  b.fail_to_show = true;
  b.show_error_message = "renderer crashed";
  network.set_behavior(b);
  auto ad = loaded(AdKind::Rewarded);
  ad->show();
  network.poll(2);
  EXPECT_EQ(rec.take(), (Events{"show failed:renderer crashed"}));
  EXPECT_FALSE(network.fullscreen());
  // A later poll brings neither a second report nor a "closed", because the advert never opened.
  network.poll(10);
  EXPECT_TRUE(rec.take().empty());
}

// Shows that are refused, one row per way of getting it wrong.
struct RefusedShow {
  const char* name;
  void (*prepare)(FullScreenAd& ad, SimulatedAdNetwork& network);
};

class SimulatedAdNetworkRefusedShow : public SimulatedAdNetworkTest,
                                      public ::testing::WithParamInterface<RefusedShow> {};

TEST_P(SimulatedAdNetworkRefusedShow, ReportsNotReadyAndOpensNothing) {
  auto ad = network.create_interstitial("i");
  rec.watch(*ad);
  GetParam().prepare(*ad, network);
  // Drops whatever the preparation logged, such as "loaded" or "closed", so that only the refusal
  // is compared.
  rec.take();
  ad->show();
  network.poll(100);
  auto events = rec.take();
  EXPECT_EQ(events, (Events{"show failed:The ad is not ready to be shown."}));
  EXPECT_FALSE(network.fullscreen());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedAdNetworkRefusedShow,
    ::testing::Values(RefusedShow{"NeverLoaded", [](FullScreenAd&, SimulatedAdNetwork&) {}},
                      RefusedShow{"StillLoading",
                                  [](FullScreenAd& ad, SimulatedAdNetwork& n) {
                                    auto b = quick();
                                    // Far beyond the poll at 100 in the test body, so the load is
                                    // still pending when that poll runs.
                                    b.load_delay_seconds = 1000;
                                    n.set_behavior(b);
                                    ad.load(AdRequest{});
                                  }},
                      RefusedShow{"NoFill",
                                  [](FullScreenAd& ad, SimulatedAdNetwork& n) {
                                    auto b = quick();
                                    b.fill = false;
                                    n.set_behavior(b);
                                    ad.load(AdRequest{});
                                    n.poll(1);
                                  }},
                      RefusedShow{"AlreadyShownOnce",
                                  [](FullScreenAd& ad, SimulatedAdNetwork& n) {
                                    ad.load(AdRequest{});
                                    n.poll(1);
                                    ad.show();
                                    n.poll(2);
                                    // The advert opened at 2 and its two seconds are long over, so
                                    // this poll closes it and the screen is free. The refusal is
                                    // then due to the advert being used up, not to another one
                                    // showing.
                                    n.poll(50);
                                    ad.load(AdRequest{});  // a shown advert cannot be loaded again
                                    n.poll(60);
                                  }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Preparing two adverts has already moved the clock to 2, so the next poll repeats that time and
// still handles both shows, in the order they were asked for. The refused advert stays loaded.
TEST_F(SimulatedAdNetworkTest, SecondFullScreenAdvertWaitsWhileOneIsOnScreen) {
  auto first = loaded(AdKind::Interstitial);
  auto second = loaded(AdKind::Rewarded);
  first->show();
  second->show();
  network.poll(2);
  EXPECT_EQ(rec.take(), (Events{"opening", "show failed:Another full-screen ad is showing."}));
  EXPECT_TRUE(second->is_loaded());
  EXPECT_EQ(network.fullscreen()->kind, AdKind::Interstitial);
}

TEST_F(SimulatedAdNetworkTest, AdvertDroppedByItsOwnerWhileShownStillPlaysAndReportsClosed) {
  // As when the interstitial is replaced by a fresh request right after its show.
  auto ad = loaded(AdKind::Interstitial);
  ad->show();
  // Releases the test's only reference before the show has even opened; the handlers must still be
  // there for both events that follow.
  ad.reset();
  network.poll(2);
  ASSERT_TRUE(network.fullscreen());
  network.poll(4);
  EXPECT_EQ(rec.take(), (Events{"opening", "closed"}));
  EXPECT_FALSE(network.fullscreen());
}

// Opened at 2, the advert has not earned its reward at 3.9; at 4 one poll delivers the reward and
// then the close. The handler's thread id is compared with the default one as well, since an id
// that was never set would also differ from this thread's.
TEST_F(SimulatedAdNetworkTest, RewardWatchedToEndArrivesOnAnotherThreadBeforeClosed) {
  auto ad = loaded(AdKind::Rewarded);
  ad->show();
  network.poll(2);
  network.poll(3.9);
  EXPECT_EQ(rec.take(), (Events{"opening"}));
  network.poll(4);
  EXPECT_EQ(rec.take(), (Events{"reward", "closed"}));
  EXPECT_NE(rec.reward_thread, std::thread::id{});
  EXPECT_NE(rec.reward_thread, std::this_thread::get_id());
}

TEST_F(SimulatedAdNetworkTest, RewardHandlerStoringAnAtomicFlagIsSeenByTheNextFrame) {
  // Atomic because the reward handler runs on another thread than the one that reads the flag
  // here.
  std::atomic<bool> isrewarded{false};
  auto ad = network.create_rewarded("r");
  ad->events().on_earned_reward = [&](const Reward&) { isrewarded.store(true); };
  ad->load(AdRequest{});
  network.poll(1);
  ad->show();
  network.poll(2);
  EXPECT_FALSE(isrewarded.load());
  network.poll(4);
  EXPECT_TRUE(isrewarded.load());
}

TEST_F(SimulatedAdNetworkTest, RewardedClosedEarlyClosesHalfwayWithoutReward) {
  auto b = quick();
  b.rewarded_watched_to_end = false;
  network.set_behavior(b);
  auto ad = loaded(AdKind::Rewarded);
  ad->show();
  network.poll(2);
  network.poll(2.9);
  EXPECT_EQ(rec.take(), (Events{"opening"}));
  network.poll(3);
  EXPECT_EQ(rec.take(), (Events{"closed"}));
  network.poll(10);
  EXPECT_TRUE(rec.take().empty());
}

TEST_F(SimulatedAdNetworkTest, ClosedHandlerCanRequestTheNextAdvert) {
  std::shared_ptr<FullScreenAd> next;
  auto ad = loaded(AdKind::Rewarded);
  // Takes the place of the recorder's handler. It calls back into the network during a poll and
  // releases the very advert whose event is being delivered, so a poll has to cope with both. The
  // new load starts at 4 and is ready at 4.5.
  ad->events().on_closed = [&] {
    next = network.create_rewarded("r");
    next->load(AdRequest{});
    ad.reset();
  };
  ad->show();
  network.poll(2);
  network.poll(4);
  ASSERT_TRUE(next);
  network.poll(4.5);
  EXPECT_TRUE(next->is_loaded());
}

struct SimulatedAdNetworkButtonTest : SimulatedAdNetworkTest {
  // Runs before the test body, so the button setting is in force before an advert is created or
  // loaded.
  void SetUp() override {
    auto b = quick();
    b.close_with_button = true;
    network.set_behavior(b);
  }
};

TEST_F(SimulatedAdNetworkButtonTest, InterstitialWaitsForItsCloseButtonOnceItHasPlayed) {
  auto ad = loaded(AdKind::Interstitial);
  ad->show();
  network.poll(2);
  // Had this press been remembered, the advert would be gone at the next poll.
  network.close_fullscreen();  // not closable yet: ignored
  network.poll(3);
  EXPECT_TRUE(network.fullscreen());
  // Long past the end of play at 4: with the button setting, time alone no longer closes the
  // advert.
  network.poll(60);
  ASSERT_TRUE(network.fullscreen());
  EXPECT_TRUE(network.fullscreen()->closable);
  network.close_fullscreen();
  EXPECT_TRUE(network.fullscreen());  // closes at the next poll
  network.poll(61);
  EXPECT_EQ(rec.take(), (Events{"opening", "closed"}));
  EXPECT_FALSE(network.fullscreen());
}

TEST_F(SimulatedAdNetworkButtonTest, RewardedClosedBeforeItsEndGivesNoReward) {
  auto ad = loaded(AdKind::Rewarded);
  ad->show();
  network.poll(2);
  ASSERT_TRUE(network.fullscreen()->closable);
  network.close_fullscreen();
  network.poll(2.5);
  EXPECT_EQ(rec.take(), (Events{"opening", "closed"}));
}

// The reward comes at the end of play, at 4, without waiting for the button. The poll at 30
// neither repeats it nor closes the advert.
TEST_F(SimulatedAdNetworkButtonTest, RewardedPlayedToItsEndRewardsThenWaitsForTheButton) {
  auto ad = loaded(AdKind::Rewarded);
  ad->show();
  network.poll(2);
  network.poll(4);
  network.poll(30);
  EXPECT_EQ(rec.take(), (Events{"opening", "reward"}));
  network.close_fullscreen();
  network.poll(31);
  EXPECT_EQ(rec.take(), (Events{"closed"}));
}

// The inner scope destroys the network while the test still holds both objects. Their calls must
// then return without reaching it, and the advert must stay unloaded.
TEST(SimulatedAdNetwork, ObjectsOutlivingTheirNetworkDoNothing) {
  std::shared_ptr<FullScreenAd> ad;
  std::shared_ptr<BannerView> banner;
  {
    SimulatedAdNetwork network;
    ad = network.create_interstitial("i");
    banner = network.create_banner("b", BannerSize::MediumRectangle, BannerPosition::Center);
  }
  ad->load(AdRequest{});
  ad->show();
  banner->load(AdRequest{});
  EXPECT_FALSE(ad->is_loaded());
}

struct SizeCase {
  BannerSize size;
  Vec2 screen;
  Vec2 expected;
};

// The rectangle has a fixed size, while the adaptive banner takes the full width and a height that
// depends on both sides. At 800 x 1280, 15% of the height would be 192, but the result is 90; at
// 800 x 400 the 15% gives 60; at 200 x 200 it would give 30, which is raised to 50. Width limits
// the height too: 411 x 731 gives 64, although 15% would be over 109.
TEST(SimulatedAdNetwork, BannerSizesInDensityIndependentPixels) {
  const SizeCase cases[] = {
      {BannerSize::MediumRectangle, {360, 640}, {300, 250}},
      {BannerSize::AnchoredAdaptive, {320, 568}, {320, 50}},
      {BannerSize::AnchoredAdaptive, {411, 731}, {411, 64}},
      {BannerSize::AnchoredAdaptive, {800, 1280}, {800, 90}},
      {BannerSize::AnchoredAdaptive, {800, 400}, {800, 60}},  // 15% of a short screen
      {BannerSize::AnchoredAdaptive, {200, 200}, {200, 50}},  // never under 50
  };
  for (const auto& c : cases) {
    // The screen is printed on failure because all rows share one test and would otherwise be hard
    // to tell apart.
    EXPECT_EQ(banner_size_dp(c.size, c.screen), c.expected) << c.screen.x << " x " << c.screen.y;
  }
}

}  // namespace
}  // namespace brenvale
