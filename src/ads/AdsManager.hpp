// The advert placements: two banners that swap for each other, the interstitial, the rewarded
// advert and the app-open advert on resume. One for the whole run, kept across screen loads;
// a later copy removes itself at creation. Other controllers reach it through `instance`.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "catalog/AssetManager.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/services/adsdk/AdSdk.hpp"

namespace brenvale {

class AppOpenAdService;
class Node;
class Uimanager;

class AdsManager : public Cloneable<AdsManager> {
 public:
  // The placements' unit identifiers, from the settings (the app-open unit is the service's).
  struct Units {
    std::string centre_banner;
    std::string bottom_banner;
    std::string interstitial;
    std::string rewarded;
  };

  AdsManager() = default;
  // A clone takes the unit identifiers only: advert objects belong to the run.
  AdsManager(const AdsManager& other);
  ~AdsManager() override;

  Units units;

  // The centre and bottom banners last requested; a destroyed one stays referenced.
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<BannerView> bannerViewbuttom;
  // The interstitial and rewarded adverts last requested.
  std::shared_ptr<FullScreenAd> interstitial;
  std::shared_ptr<FullScreenAd> rewardedAd;
  // Set by the earned-reward event on the advert network's thread, cleared on the UI thread
  // once the reward has been handed back.
  std::atomic<bool> isrewarded = false;

  // The one live controller; reads empty once it is gone.
  static inline Handle<AdsManager> instance;
  // The locked category waiting for a rewarded advert, and its category button (child 0 is
  // the lock overlay). Set by the catalog; cleared once the reward has been handed back, so a
  // later reward for an item does not reopen the category.
  static inline std::shared_ptr<AssetManager::Asset> temp;
  static inline Handle<Node> TMPLOCK;
  // Clears the statics, so that each test starts as the app does.
  static void reset_statics();

  // Banner switching: each destroys the other banner and requests its own. Neither clears the
  // field of the banner it destroyed.
  void loadBanner();
  void destroyBanenner();
  void RequestBanner();
  void RequestBannerbuttom();
  // Banners show by themselves once loaded: these do nothing.
  void showbanner() {}
  void hidebanner() {}

  void RequestInterstitial();
  // Logs "show intersetial", shows the interstitial if it has loaded, then requests another.
  void GameOver();
  void requestReward();
  // Shows the rewarded advert if it has loaded; otherwise nothing happens.
  void UserChoseToWatchAd();

  // Rewarded advert events. The earned reward arrives on another thread: it only sets the flag.
  void HandleUserEarnedReward(const Reward& reward);
  void HandleRewardedAdLoaded();
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const AdError& error);
  void HandleRewardedAdClosed();

  // Waits 0.5 s of frame time, then clears the app-open service's showing flag.
  FrameTask delayopen();

  void on_create() override;
  void on_start() override;
  // Hands an earned reward back: to the catalog entry waiting for it, else to the item whose
  // reward panel is open.
  void on_update() override;
  void on_focus(bool focused) override;
  void on_pause(bool paused) override;
  std::string type_name() const override { return "AdsManager"; }
  void dump(nlohmann::json& out) const override;

 private:
  AdSdk* sdk() const;
  AppOpenAdService* app_open() const;
  // Sets the app-open service's flag, so that the resume after a full-screen advert shows none.
  void hold_app_open();
  void request_banner(std::shared_ptr<BannerView>& field, const std::string& unit, BannerSize size,
                      BannerPosition position);
  void subscribe_rewarded(FullScreenAd& ad);
  void unlock_category();
  void unlock_item(Uimanager& ui);

  bool paused_ = false;
};

}  // namespace brenvale
