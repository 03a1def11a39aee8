// The advert placements over the simulated network: what starts, the banner swap, the
// interstitial, the rewarded advert and its events, the app-open advert around pauses, and
// the one controller that outlives screen loads.
#include "ads/AdsManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/scene/Engine.hpp"
#include "platform/services/adsdk/AppOpenAdService.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"

namespace brenvale {
namespace {

using Lines = std::vector<std::string>;

// Passes every call to the simulated network and notes it as "kind:unit", so a test sees
// what was asked for and in which order.
class RecordingAdSdk final : public AdSdk {
 public:
  explicit RecordingAdSdk(SimulatedAdNetwork& network) : network_(network) {}

  void initialize(std::function<void()> on_done) override {
    // Noted before the call is passed on, so anything the network sets off from inside it lands
    // later in the list.
    calls.push_back("init");
    network_.initialize(std::move(on_done));
  }
  std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                            BannerPosition position) override {
    calls.push_back("banner:" + unit_id);
    return network_.create_banner(unit_id, size, position);
  }
  std::shared_ptr<FullScreenAd> create_interstitial(const std::string& unit_id) override {
    calls.push_back("interstitial:" + unit_id);
    return network_.create_interstitial(unit_id);
  }
  std::shared_ptr<FullScreenAd> create_rewarded(const std::string& unit_id) override {
    calls.push_back("rewarded:" + unit_id);
    return network_.create_rewarded(unit_id);
  }
  std::shared_ptr<FullScreenAd> create_app_open(const std::string& unit_id,
                                                ScreenOrientation orientation) override {
    calls.push_back("app-open:" + unit_id);
    return network_.create_app_open(unit_id, orientation);
  }

  // Grows for the whole test. Tests copy it at some point and compare later to prove that nothing
  // more was requested.
  Lines calls;

 private:
  // Not owned: the network has to outlive this recorder and every holder of it.
  SimulatedAdNetwork& network_;
};

AdsManager::Units test_units() {
  return {"centre-unit", "bottom-unit", "interstitial-unit", "rewarded-unit"};
}

// These times explain the waits in the tests: 0.5 s after a request an advert is loaded, and 1.5 s
// after a show covers 1 s of playing plus 0.5 s for loading a replacement.
AdNetworkBehavior quick() {
  AdNetworkBehavior b;
  b.load_delay_seconds = 0.5;
  b.fullscreen_seconds = 1;
  return b;
}

std::string describe(const BannerInfo& b) {
  std::string size = b.size == BannerSize::MediumRectangle ? "medium" : "adaptive";
  std::string at = b.position == BannerPosition::Center ? "centre" : "bottom";
  return b.unit_id + " " + size + " " + at;
}

// Screens: 0 the first one, with the controller; 1 a later one with a copy of its own; 2 a
// later one without; 3 a first one with two copies. The network's clock is the host's,
// which runs on while the app is paused.
struct AdsWorld : ::testing::Test {
  // Declared first and so destroyed last, because the recorder, which the engine shares, keeps a
  // reference to it.
  SimulatedAdNetwork network{quick()};
  Engine engine{EngineOptions{.width = 360, .height = 640}};
  std::shared_ptr<RecordingAdSdk> sdk = std::make_shared<RecordingAdSdk>(network);
  // A plain pointer into the service that the engine is given below; it is good only while the
  // engine holds that service.
  AppOpenAdService* app_open = nullptr;

  AdsWorld() {
    // The controller instance is static, so it is cleared before and after each test to keep one
    // test's controller out of the next.
    AdsManager::reset_statics();
    engine.provide<AdSdk>(sdk);
    auto service = std::make_shared<AppOpenAdService>(*sdk, "app-open-unit");
    app_open = service.get();
    engine.provide(service);
    // The network lives as long as the fixture; its recorder stands for it.
    engine.add_poller<RecordingAdSdk>(sdk, [this](RecordingAdSdk&) {
      // Network time is the frame number times the fixed step, so load and play times depend on
      // frames run and not on the machine's speed.
      network.poll(engine.clock().frame() * Clock::kDefaultStep);
    });
    register_screen(0, {"Ads"});
    register_screen(1, {"Content", "LaterAds"});
    register_screen(2, {"Content"});
    register_screen(3, {"Ads", "TwinAds"});
  }
  ~AdsWorld() override { AdsManager::reset_statics(); }

  // Top-level nodes by name; those ending in "Ads" carry a controller.
  void register_screen(int index, Lines tops) {
    // The names are captured by value because the builder runs at load_screen, long after this
    // call's parameter is gone.
    engine.register_screen(index, "screen" + std::to_string(index), [tops](Node& root) {
      for (const auto& name : tops) {
        Node& n = root.create_child(name);
        if (name.ends_with("Ads")) n.add_component<AdsManager>().units = test_units();
      }
    });
  }
  // The frame after the load lets the screen come up, so ads() can be used as soon as this returns
  // with a screen that has a controller.
  void start(int screen = 0) {
    engine.load_screen(screen);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame();
  }
  // Rounded rather than cut off: a quotient that comes out as 29.9999 must give 30 frames, or an
  // advert due on the last one would seem late.
  void seconds(double s) { frames(static_cast<int>(std::lround(s / Clock::kDefaultStep))); }
  // Follows instance without a check, so a test whose controller may be gone has to look at
  // instance itself first.
  AdsManager& ads() { return *AdsManager::instance; }
  Lines banners() const {
    Lines out;
    for (const auto& b : network.banners()) out.push_back(describe(b));
    return out;
  }
  std::optional<AdKind> on_screen() const {
    auto f = network.fullscreen();
    return f ? std::optional(f->kind) : std::nullopt;
  }
  Lines log_since(std::size_t first) {
    Lines out;
    for (const auto& l : engine.log().lines_since(first)) out.push_back(l.text);
    return out;
  }
  // Counts whole lines equal to text since the engine began; a line that merely contains it does
  // not count.
  long log_count(const std::string& text) {
    auto lines = log_since(0);
    return std::count(lines.begin(), lines.end(), text);
  }
  // The phone leaves the app (focus, then pause) and comes back after s seconds.
  void trip_to_background(double s) {
    engine.post_focus(false);
    engine.post_pause(true);
    seconds(s);
    engine.post_pause(false);
    engine.post_focus(true);
    frames(2);  // the resume asks for the advert; the next poll shows it
  }
};

// Compared with the log as whole lines, so these texts have to match the controller's wording
// exactly.
constexpr const char* kLoaded = "HandleRewardedAdLoaded event received";
constexpr const char* kOpening = "HandleRewardedAdOpening event received";
constexpr const char* kClosed = "HandleRewardedAdClosed event received";
constexpr const char* kNothingWaiting = "reward earned with nothing waiting for it";

TEST_F(AdsWorld, StartInitialisesTheSdkAndRequestsAppOpenInterstitialAndRewardedButNoBanner) {
  start();
  EXPECT_EQ(sdk->calls, (Lines{"init", "app-open:app-open-unit", "interstitial:interstitial-unit",
                               "rewarded:rewarded-unit"}));
  seconds(0.5);
  EXPECT_TRUE(ads().interstitial->is_loaded());
  EXPECT_TRUE(ads().rewardedAd->is_loaded());
  EXPECT_TRUE(app_open->is_ad_available());
  // The load delay has passed, so a banner requested at start would be up by now.
  EXPECT_TRUE(banners().empty());
  EXPECT_EQ(log_count(kLoaded), 1);
}

TEST_F(AdsWorld, BannersSwapCentreThenBottomThenCentreKeepingTheDestroyedOnesField) {
  start();
  ads().loadBanner();
  seconds(0.5);
  EXPECT_EQ(banners(), (Lines{"centre-unit medium centre"}));
  // Holding the old banner keeps its address from being used again, so the later inequality really
  // means a new object.
  auto first_centre = ads().bannerView;

  ads().destroyBanenner();
  EXPECT_TRUE(banners().empty()) << "the centre banner goes at once";
  seconds(0.5);
  EXPECT_EQ(banners(), (Lines{"bottom-unit adaptive bottom"}));
  EXPECT_EQ(ads().bannerView, first_centre);
  auto bottom = ads().bannerViewbuttom;

  ads().loadBanner();
  EXPECT_TRUE(banners().empty()) << "the bottom banner goes at once";
  seconds(0.5);
  EXPECT_EQ(banners(), (Lines{"centre-unit medium centre"}));
  EXPECT_NE(ads().bannerView, first_centre);
  EXPECT_EQ(ads().bannerViewbuttom, bottom);
  EXPECT_EQ(std::count(sdk->calls.begin(), sdk->calls.end(), "banner:centre-unit"), 2);
}

TEST_F(AdsWorld, DestroyBanennerWithNoCentreBannerStillRequestsTheBottomOne) {
  start();
  ads().destroyBanenner();
  seconds(0.5);
  EXPECT_EQ(ads().bannerView, nullptr);
  EXPECT_EQ(banners(), (Lines{"bottom-unit adaptive bottom"}));
}

TEST_F(AdsWorld, GameOverTwiceShowsTheLoadedInterstitialOnceAndRequestsAnotherEachTime) {
  start();
  seconds(0.5);
  ads().GameOver();
  EXPECT_TRUE(app_open->showing()) << "set before the interstitial shows";
  // No frame runs between the two calls, so the replacement requested by the first is still
  // loading and the second has nothing to show.
  ads().GameOver();
  frames(1);
  ASSERT_EQ(on_screen(), AdKind::Interstitial);
  EXPECT_EQ(network.fullscreen()->unit_id, "interstitial-unit");
  EXPECT_EQ(log_count("show intersetial"), 2);
  // One request from the start and one from each GameOver.
  EXPECT_EQ(std::count(sdk->calls.begin(), sdk->calls.end(), "interstitial:interstitial-unit"), 3);
  seconds(1.5);
  EXPECT_EQ(on_screen(), std::nullopt) << "the newest interstitial has loaded but is not shown";
  EXPECT_TRUE(ads().interstitial->is_loaded());
}

// One way for the rewarded advert to be missing: fill says whether the network delivers adverts,
// and wait is how many seconds pass before the player asks for one.
struct NothingToWatch {
  const char* name;
  bool fill;
  double wait;
};

class AdsWatchWithNothingLoaded : public AdsWorld,
                                  public ::testing::WithParamInterface<NothingToWatch> {};

TEST_P(AdsWatchWithNothingLoaded, DoesNothing) {
  AdNetworkBehavior b = quick();
  b.fill = GetParam().fill;
  // Set before start, because the first requests go out while the screen starts.
  network.set_behavior(b);
  start();
  seconds(GetParam().wait);
  // Copied after the wait, so the requests and any log lines of the failed load itself are not
  // held against the tap.
  Lines calls = sdk->calls;
  std::size_t log_size = engine.log().size();

  ads().UserChoseToWatchAd();
  frames(2);
  EXPECT_EQ(on_screen(), std::nullopt);
  EXPECT_FALSE(app_open->showing());
  EXPECT_EQ(sdk->calls, calls);
  EXPECT_EQ(log_since(log_size), Lines{});
}

// 0.25 s is half the load delay, so the advert is still on its way; 1 s is well past it, so the
// empty answer has already come in.
INSTANTIATE_TEST_SUITE_P(Cases, AdsWatchWithNothingLoaded,
                         ::testing::Values(NothingToWatch{"StillLoading", true, 0.25},
                                           NothingToWatch{"NoFill", false, 1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(AdsWorld, RewardWatchedToTheEndArrivesOnAnotherThreadAndIsSeenOnTheUiThread) {
  start();
  seconds(0.5);
  // A default id stands for no thread, which lets the checks below tell a callback that never ran
  // from one that ran on another thread.
  std::thread::id reward_thread;
  auto& earned = ads().rewardedAd->events().on_earned_reward;
  // The capture copies the controller's handler before the assignment replaces it, so inner is the
  // original handler and the wrapper does not call itself.
  earned = [inner = earned, &reward_thread](const Reward& r) {
    // Noted before inner, since inner is what sets the flag that the UI thread acts on.
    reward_thread = std::this_thread::get_id();
    inner(r);
  };
  ads().UserChoseToWatchAd();
  EXPECT_TRUE(app_open->showing());
  frames(1);
  ASSERT_EQ(on_screen(), AdKind::Rewarded);
  EXPECT_FALSE(ads().isrewarded.load());
  seconds(1);
  frames(1);  // the hand-back of the frame after the reward takes the flag
  EXPECT_FALSE(ads().isrewarded.load());
  EXPECT_TRUE(engine.log().contains(kNothingWaiting));
  EXPECT_NE(reward_thread, std::thread::id{});
  EXPECT_NE(reward_thread, std::this_thread::get_id());
}

TEST_F(AdsWorld, EarnedRewardStoredByAnotherThreadWhileFramesRun) {
  start();
  // The controller is looked up here on the UI thread and captured by reference, so the other
  // thread never touches the static instance. The handler is called directly, with no advert
  // shown.
  std::thread network_thread([&ads = ads()] { ads.HandleUserEarnedReward(Reward{}); });
  // The UI thread keeps reading the flag while the other one writes it; a loaded machine
  // may start the other thread late, so the bound is on the wall clock, not on frames.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!engine.log().contains(kNothingWaiting) && std::chrono::steady_clock::now() < give_up)
    frames(1);
  // Joined before the checks: a thread still joinable when its object is destroyed ends the
  // program.
  network_thread.join();
  EXPECT_TRUE(engine.log().contains(kNothingWaiting));
  EXPECT_FALSE(ads().isrewarded.load());
}

TEST_F(AdsWorld, RewardedClosedEarlyUnlocksNothingAndRequestsAnother) {
  AdNetworkBehavior b = quick();
  b.rewarded_watched_to_end = false;
  network.set_behavior(b);
  start();
  seconds(0.5);
  auto watched = ads().rewardedAd;
  std::size_t log_size = engine.log().size();
  ads().UserChoseToWatchAd();
  // The advert closes after 1 s and its replacement needs another 0.5 s, so the new one has just
  // loaded when the checks run.
  seconds(1.5);
  EXPECT_FALSE(ads().isrewarded.load());
  EXPECT_NE(ads().rewardedAd, watched);
  EXPECT_EQ(std::count(sdk->calls.begin(), sdk->calls.end(), "rewarded:rewarded-unit"), 2);
  // The full list in order: opened, closed, then the replacement loaded. A reward would have added
  // its own line.
  EXPECT_EQ(log_since(log_size), (Lines{kOpening, kClosed, kLoaded}));
  EXPECT_TRUE(ads().rewardedAd->is_loaded());
}

TEST_F(AdsWorld, RewardedFailingToShowLogsTheSdkMessageAndNothingElse) {
  AdNetworkBehavior b = quick();
  b.fail_to_show = true;
  b.show_error_message = "Simulated refusal.";
  network.set_behavior(b);
  start();
  // Only showing is set to fail, so the advert loads normally and the refusal comes at the tap.
  seconds(0.5);
  Lines calls = sdk->calls;
  std::size_t log_size = engine.log().size();
  ads().UserChoseToWatchAd();
  seconds(1.5);
  EXPECT_EQ(on_screen(), std::nullopt);
  // An exact list, so an opening or closing line would fail the test too; the next check shows
  // that no replacement is requested.
  EXPECT_EQ(log_since(log_size),
            Lines{"HandleRewardedAdFailedToShow event received with message: Simulated refusal."});
  EXPECT_EQ(sdk->calls, calls);
  EXPECT_FALSE(ads().isrewarded.load());
}

TEST_F(AdsWorld, FocusChangeClearsTheShowingFlagAfterHalfASecondOfFrameTime) {
  start();
  // Set by hand with no advert playing, so only the focus change can clear it.
  app_open->set_showing(true);
  engine.post_focus(false);
  engine.post_pause(true);
  seconds(5);
  EXPECT_TRUE(app_open->showing()) << "frame time stands still while paused";
  engine.post_pause(false);
  // Counted from the return: 0.4 s is still inside the half second, and 0.2 s more makes 0.6 s,
  // which is past it.
  seconds(0.4);
  EXPECT_TRUE(app_open->showing());
  seconds(0.2);
  EXPECT_FALSE(app_open->showing());
}

class AdsFullScreenThenResume : public AdsWorld,
                                public ::testing::WithParamInterface<void (AdsManager::*)()> {};

TEST_P(AdsFullScreenThenResume, ShowsNoAppOpenAdvert) {
  start();
  seconds(0.5);
  // Without a loaded app-open advert, its absence after the resume would prove nothing.
  ASSERT_TRUE(app_open->is_ad_available());
  (ads().*GetParam())();
  frames(1);
  ASSERT_NE(on_screen(), std::nullopt);
  trip_to_background(2);  // the advert plays while the app is paused, and closes
  EXPECT_EQ(on_screen(), std::nullopt);
  // With the frames already run by the trip, this passes the half second after which the showing
  // flag clears.
  seconds(0.5);
  EXPECT_FALSE(app_open->showing());
  EXPECT_TRUE(app_open->is_ad_available()) << "kept for the next ordinary resume";
}

INSTANTIATE_TEST_SUITE_P(Adverts, AdsFullScreenThenResume,
                         ::testing::Values(&AdsManager::GameOver, &AdsManager::UserChoseToWatchAd),
                         [](const auto& param_info) {
                           // Any action other than GameOver is named Rewarded, so a third one
                           // needs its own name: GoogleTest refuses duplicates.
                           return param_info.param == &AdsManager::GameOver ? "Interstitial"
                                                                            : "Rewarded";
                         });

TEST_F(AdsWorld, ResumeAfterAnOrdinaryTripToTheBackgroundShowsTheAppOpenAdvert) {
  start();
  seconds(0.5);
  trip_to_background(3);
  EXPECT_EQ(on_screen(), AdKind::AppOpen);
  EXPECT_EQ(network.fullscreen()->unit_id, "app-open-unit");
}

TEST_F(AdsWorld, FocusChangeWithoutPauseShowsNoAppOpenAdvert) {
  start();
  // The app-open advert is loaded by now, so what keeps it away below is the missing pause.
  seconds(0.5);
  engine.post_focus(false);
  engine.post_focus(true);
  engine.post_pause(false);  // a resume notice that no pause came before
  frames(2);
  EXPECT_EQ(on_screen(), std::nullopt);
}

TEST_F(AdsWorld, InstanceSurvivesAScreenLoadAndKeepsItsAdverts) {
  start();
  seconds(0.5);
  AdsManager* first = &ads();
  auto interstitial = first->interstitial;
  // Screen 2 has no controller of its own, so any instance found afterwards came from the first
  // screen.
  engine.load_screen(2);
  frames(1);
  // Fatal on failure, because first would point to a destroyed controller and the lines below
  // follow it.
  ASSERT_EQ(AdsManager::instance.get(), first);
  EXPECT_EQ(engine.find("Ads"), &first->node());
  EXPECT_EQ(first->interstitial, interstitial);
  first->GameOver();
  frames(1);
  EXPECT_EQ(on_screen(), AdKind::Interstitial);
}

TEST_F(AdsWorld, SecondScreenWithItsOwnAdsManagerRequestsNothing) {
  start();
  seconds(0.5);
  AdsManager* first = &ads();
  Lines calls = sdk->calls;
  engine.load_screen(1);
  frames(2);
  EXPECT_EQ(AdsManager::instance.get(), first);
  // The copy's whole node is gone, not just its component, while Content shows that the new screen
  // did load.
  EXPECT_EQ(engine.find("LaterAds"), nullptr);
  EXPECT_NE(engine.find("Content"), nullptr);
  EXPECT_EQ(sdk->calls, calls);
}

TEST_F(AdsWorld, SecondCopyInTheSameScreenRemovesItself) {
  start(3);
  seconds(0.5);
  EXPECT_EQ(engine.find("TwinAds"), nullptr);
  EXPECT_EQ(&ads().node(), engine.find("Ads"));
  // The same four calls as with a single controller, so the twin went before it requested
  // anything.
  EXPECT_EQ(sdk->calls, (Lines{"init", "app-open:app-open-unit", "interstitial:interstitial-unit",
                               "rewarded:rewarded-unit"}));
  EXPECT_EQ(log_count(kLoaded), 1);
}

TEST_F(AdsWorld, ControllerRemovedWhileItsRewardedAdvertPlaysHearsNoneOfItsEvents) {
  start();
  seconds(0.5);
  ads().UserChoseToWatchAd();
  frames(1);
  ASSERT_EQ(on_screen(), AdKind::Rewarded);
  std::size_t log_size = engine.log().size();
  // The advert is still playing at this point; its remaining events fall due after the controller
  // is gone.
  ads().node().destroy();
  frames(1);
  ASSERT_FALSE(AdsManager::instance);
  seconds(1.5);  // reward and close reach no freed controller
  EXPECT_EQ(on_screen(), std::nullopt);
  // The 1.5 s wait outlasts the 1 s advert, so it has ended on its own and none of its events
  // reached the log.
  EXPECT_EQ(log_since(log_size), Lines{});
}

}  // namespace
}  // namespace brenvale
