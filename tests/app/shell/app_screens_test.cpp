// The app's screens as installed: the advert controller in the editor screen, kept across
// loads, with the unit identifiers of the settings.
#include "app/shell/App.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsManager.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/services/adsdk/AppOpenAdService.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"

namespace brenvale {
namespace {

// Installs the screens on a simulated ad network and follows the unit identifiers from the
// settings into AdsManager and on to the adverts the network shows. The network is polled with the
// engine's clock, so adverts move on only as frames run, hence the 90 frames before each look at
// the result.
TEST(AppScreens, EditorScreenCarriesTheAdvertControllerWithTheSettingsUnits) {
  // The instance is static and outlives a single test, so it is cleared before and after.
  AdsManager::reset_statics();
  Engine engine{EngineOptions{.width = 540, .height = 960}};
  auto network = std::make_shared<SimulatedAdNetwork>();
  engine.provide<AdSdk>(network);
  engine.provide(std::make_shared<AppOpenAdService>(*network, "app-open-unit"));
  engine.add_poller<SimulatedAdNetwork>(
      network, [&engine](SimulatedAdNetwork& n) { n.poll(engine.clock().time()); });
  Settings settings;
  settings.ad_unit_centre_banner = "c-unit";
  settings.ad_unit_bottom_banner = "b-unit";
  settings.ad_unit_interstitial = "i-unit";
  settings.ad_unit_rewarded = "r-unit";

  App::install_screens(engine, BRENVALE_SOURCE_DIR "/assets", settings);
  for (int i = 0; i < 90; ++i) engine.frame();

  ASSERT_TRUE(AdsManager::instance);
  AdsManager& ads = *AdsManager::instance;
  EXPECT_EQ(ads.node().parent(), &engine.kept_root());
  EXPECT_EQ(ads.units.centre_banner, "c-unit");
  EXPECT_EQ(ads.units.bottom_banner, "b-unit");
  EXPECT_EQ(ads.units.rewarded, "r-unit");
  ads.GameOver();
  engine.frame();
  ASSERT_TRUE(network->fullscreen());
  EXPECT_EQ(network->fullscreen()->unit_id, "i-unit");
  // Once this has run, the bottom banner has to be the only one the network still lists.
  ads.destroyBanenner();
  for (int i = 0; i < 90; ++i) engine.frame();
  ASSERT_EQ(network->banners().size(), 1u);
  EXPECT_EQ(network->banners()[0].unit_id, "b-unit");
  AdsManager::reset_statics();
}

}  // namespace
}  // namespace brenvale
