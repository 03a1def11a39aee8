// The advertising SDK as the advert controllers use it: initialise once, then make banner
// views and full-screen adverts. Every call on the UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/adsdk/AdTypes.hpp"
#include "platform/services/adsdk/BannerView.hpp"
#include "platform/services/adsdk/FullScreenAd.hpp"

namespace brenvale {

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  // on_done runs on the UI thread once the SDK is ready; loads may be issued before that.
  virtual void initialize(std::function<void()> on_done) = 0;
  // Each object made here lives as long as its last reference (and, for a full-screen
  // advert that was shown, until it has closed).
  virtual std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                                    BannerPosition position) = 0;
  virtual std::shared_ptr<FullScreenAd> create_interstitial(const std::string& unit_id) = 0;
  virtual std::shared_ptr<FullScreenAd> create_rewarded(const std::string& unit_id) = 0;
  virtual std::shared_ptr<FullScreenAd> create_app_open(const std::string& unit_id,
                                                        ScreenOrientation orientation) = 0;
};

}  // namespace brenvale
