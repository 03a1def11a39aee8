/*
 * Checks when an app-open advert may be shown, by running the service against a simulated network
 * with two clocks that move apart. One is the wall time from which the service works out an
 * advert's age; the other is the poll time that drives loading, opening and closing. A test asks
 * the service for something and sees the result after a later poll. A dismissal or a failed show
 * makes the service request the next advert, while a failed load or an expired advert does not.
 */
#include "platform/services/adsdk/AppOpenAdService.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/services/adsdk/SimulatedAdNetwork.hpp"

namespace brenvale {
namespace {

constexpr double kHour = 60 * 60;

// Members are built in this order and destroyed in reverse, so the network exists before the
// service is built on it and outlasts it.
struct AppOpenAdServiceTest : ::testing::Test {
  SimulatedAdNetwork network{behavior()};
  double wall = 1000;  // the service's clock, moved by hand
  double host = 0;     // the network's poll time
  AppOpenAdService service{network, "app-open-unit", [this] { return wall; }};

  static AdNetworkBehavior behavior() {
    AdNetworkBehavior b;
    b.load_delay_seconds = 1;
    b.fullscreen_seconds = 2;
    return b;
  }
  // Makes a single poll however long the step, and leaves wall alone: an advert ages only where a
  // test moves wall itself.
  void frames(double seconds) {
    host += seconds;
    network.poll(host);
  }
  void load_now() {
    service.load_ad();
    frames(1);
  }
  // Opens the requested advert with one poll and ends its two seconds with another. A fatal
  // assertion leaves only this helper, not the test that called it.
  void dismiss_shown() {
    frames(0.1);
    ASSERT_TRUE(network.fullscreen());
    frames(2);
    ASSERT_FALSE(network.fullscreen());
  }
};

TEST_F(AppOpenAdServiceTest, NotAvailableUntilItsAdvertHasLoaded) {
  service.load_ad();
  EXPECT_FALSE(service.is_ad_available());
  service.show_ad_if_available();
  frames(0.5);
  EXPECT_FALSE(network.fullscreen());
  frames(0.5);
  EXPECT_TRUE(service.is_ad_available());
}

struct AgeCase {
  double age_seconds;
  bool shows;
};

class AppOpenAdServiceAge : public AppOpenAdServiceTest,
                            public ::testing::WithParamInterface<AgeCase> {};

// The limit is strict: at 14,399 seconds the advert still shows, at 14,400 it does not.
TEST_P(AppOpenAdServiceAge, ShowsOnlyAdvertsLoadedLessThanFourHoursAgo) {
  load_now();
  wall += GetParam().age_seconds;
  service.show_ad_if_available();
  frames(0.1);
  ASSERT_EQ(network.fullscreen().has_value(), GetParam().shows);
  if (GetParam().shows) {
    EXPECT_EQ(network.fullscreen()->kind, AdKind::AppOpen);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppOpenAdServiceAge,
                         ::testing::Values(AgeCase{0, true}, AgeCase{4 * kHour - 1, true},
                                           AgeCase{4 * kHour, false}, AgeCase{30 * kHour, false}));

TEST_F(AppOpenAdServiceTest, TooOldAdvertIsNotReplacedByItself) {
  load_now();
  wall += 5 * kHour;
  service.show_ad_if_available();
  // Ten times the load delay, so a load begun by the refused show would have arrived by now.
  frames(10);
  EXPECT_FALSE(service.is_ad_available());
  EXPECT_FALSE(network.fullscreen());
}

TEST_F(AppOpenAdServiceTest, ShowingFlagSetByTheAppKeepsTheAdvertBack) {
  load_now();
  service.set_showing(true);
  service.show_ad_if_available();
  frames(0.1);
  EXPECT_FALSE(network.fullscreen());
  service.set_showing(false);
  service.show_ad_if_available();
  frames(0.1);
  EXPECT_TRUE(network.fullscreen());
}

// On the poll clock the advert loads at 1, displays at 1.1 and closes at 3.1; the load begun by
// that close ends at 4.1.
TEST_F(AppOpenAdServiceTest, FlagIsSetWhileDisplayedAndClearedWithTheNextLoadAfterDismissal) {
  load_now();
  service.show_ad_if_available();
  EXPECT_FALSE(service.showing());  // set when displayed, not when asked
  frames(0.1);
  EXPECT_TRUE(service.showing());
  EXPECT_FALSE(service.is_ad_available());
  frames(2);
  EXPECT_FALSE(network.fullscreen());
  EXPECT_FALSE(service.showing());
  EXPECT_FALSE(service.is_ad_available());
  frames(1);
  EXPECT_TRUE(service.is_ad_available());  // loaded afresh after the dismissal
}

TEST_F(AppOpenAdServiceTest, FailureToShowDropsTheAdvertAndLoadsTheNext) {
  load_now();
  auto b = behavior();
  b.fail_to_show = true;
  network.set_behavior(b);
  service.show_ad_if_available();
  frames(0.1);
  EXPECT_FALSE(network.fullscreen());
  EXPECT_FALSE(service.showing());
  EXPECT_FALSE(service.is_ad_available());
  network.set_behavior(behavior());
  frames(1);
  EXPECT_TRUE(service.is_ad_available());
  service.show_ad_if_available();
  frames(0.1);
  EXPECT_TRUE(network.fullscreen());
}

TEST_F(AppOpenAdServiceTest, FailedLoadIsNotRetried) {
  auto b = behavior();
  b.fill = false;
  network.set_behavior(b);
  load_now();
  // Fill is restored so that a retry begun at the failure would succeed and be noticed below.
  network.set_behavior(behavior());
  frames(100);
  EXPECT_FALSE(service.is_ad_available());
}

// When checked, the advert is six hours from its request but three from its load, within the
// four-hour limit.
TEST_F(AppOpenAdServiceTest, AgeCountsFromTheLoadNotFromTheRequest) {
  service.load_ad();
  wall += 3 * kHour;  // a slow load
  frames(1);
  wall += 3 * kHour;
  EXPECT_TRUE(service.is_ad_available());
}

TEST_F(AppOpenAdServiceTest, SecondShowAfterDismissalUsesTheFreshAdvert) {
  load_now();
  service.show_ad_if_available();
  dismiss_shown();
  frames(1);
  service.show_ad_if_available();
  frames(0.1);
  EXPECT_TRUE(network.fullscreen());
}

TEST(AppOpenAdService, GoingAwayWhileItsAdvertShowsIsSafe) {
  SimulatedAdNetwork network;
  double wall = 0;
  auto service = std::make_unique<AppOpenAdService>(network, "u", [&wall] { return wall; });
  service->load_ad();
  network.poll(1);
  service->show_ad_if_available();
  network.poll(1.1);
  ASSERT_TRUE(network.fullscreen());
  // The service goes between opening and closing, so the poll at 100 ends an advert whose owner no
  // longer exists.
  service.reset();
  network.poll(100);
  EXPECT_FALSE(network.fullscreen());
}

}  // namespace
}  // namespace brenvale
