// The app-open advert service built on the advertising SDK: keeps one portrait app-open
// advert, shows it when it is under 4 hours old and nothing else is showing, and loads the
// next one after each dismissal or failure to show. UI thread only; one per app.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/adsdk/AdSdk.hpp"

namespace brenvale {

class AppOpenAdService {
 public:
  // Seconds of wall time; the advert ages also while the app is in the background.
  using WallClock = std::function<double()>;
  static constexpr double kMaxAgeSeconds = 4 * 60 * 60;

  // The steady clock, in seconds.
  static double steady_seconds();

  AppOpenAdService(AdSdk& sdk, std::string unit_id, WallClock clock = &steady_seconds);
  ~AppOpenAdService();
  AppOpenAdService(const AppOpenAdService&) = delete;
  AppOpenAdService& operator=(const AppOpenAdService&) = delete;

  // Loads one app-open advert for portrait orientation; a load in flight is replaced.
  void load_ad();
  // Loaded less than 4 hours ago.
  bool is_ad_available() const;
  // Shows the advert when it is available and the showing flag is clear.
  void show_ad_if_available();

  // The public showing flag: set by the service when its advert is displayed, and by the
  // advert controller before it shows another full-screen advert.
  bool showing() const { return showing_; }
  void set_showing(bool showing) { showing_ = showing; }

 private:
  void subscribe(FullScreenAd& ad);
  void on_loaded(const FullScreenAd* ad);
  void on_failed_to_load(const FullScreenAd* ad);
  void replace_shown_ad();
  void unsubscribe();

  AdSdk& sdk_;
  std::string unit_id_;
  WallClock clock_;
  std::shared_ptr<FullScreenAd> loading_;
  std::shared_ptr<FullScreenAd> ad_;
  double loaded_at_ = 0;
  bool showing_ = false;
};

}  // namespace brenvale
