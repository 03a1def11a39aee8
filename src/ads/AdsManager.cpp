// The advert placements: requests, the banner swap, showing the full-screen adverts, the
// rewarded advert's events and the app-open advert around pauses and focus changes.
#include "ads/AdsManager.hpp"

#include <cassert>
#include <utility>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/services/adsdk/AppOpenAdService.hpp"
#include "platform/services/data/Preferences.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {

// Keeps one advert of each placement requested and turns an earned reward into an unlock. Starting
// requests the app-open, interstitial and rewarded adverts; banners wait for their own calls. The
// rewarded advert's event only raises an atomic flag, and the frame update later takes that flag
// and opens either the waiting category or the locked item. Showing a full-screen advert first
// marks the app-open service as showing, and a delayed task started by a focus change clears that
// mark. Every request goes through an optional SDK service, so without one nothing is requested.
nlohmann::json advert_json(const std::shared_ptr<FullScreenAd>& ad) {
  if (!ad) return nullptr;
  return {{"loaded", ad->is_loaded()}};
}

}  // namespace

// The reward flag and the pause state start afresh in the copy, along with the empty advert
// pointers.
AdsManager::AdsManager(const AdsManager& other) : Cloneable(other), units(other.units) {}

// The subscribed handlers capture a raw `this`; replacing them with empty ones keeps a later event
// from calling into a destroyed controller.
AdsManager::~AdsManager() {
  // A rewarded advert on screen outlives this controller in the advert network.
  if (rewardedAd) rewardedAd->events() = {};
}

void AdsManager::reset_statics() {
  instance.reset();
  temp.reset();
  TMPLOCK.reset();
}

// The first live controller wins. A second one destroys its whole node, not just this component,
// and returns before touching `instance`, so the handle still points at the first.
void AdsManager::on_create() {
  if (instance) {
    node().destroy();
    return;
  }
  assert(node().parent() == &engine()->screen_root() && "AdsManager must sit on a top-level node");
  instance = this;
  engine()->keep_across_loads(node());
}

void AdsManager::on_start() {
  AdSdk* ads = sdk();
  if (!ads) return;  // a build without advertising
  // The completion callback is empty: the loads below are issued without waiting for it.
  ads->initialize([] {});
  if (AppOpenAdService* open = app_open()) open->load_ad();
  RequestInterstitial();
  requestReward();
}

void AdsManager::on_update() {
  // Taken at once: a reward arriving during the hand-back waits for the next frame.
  if (!isrewarded.exchange(false)) return;
  Uimanager* ui = engine()->find_component<Uimanager>();
  // A waiting category goes before an open item; if both are set, one reward unlocks the category
  // and leaves the item locked.
  if (temp) {
    unlock_category();
  } else if (ui && ui->locked) {
    unlock_item(*ui);
  } else {
    // The flag is already cleared here, so this reward is dropped rather than kept for a later
    // frame.
    log().log("reward earned with nothing waiting for it");
    return;
  }
  if (ui && ui->rewardpanel) ui->rewardpanel->set_active(false);
}

// Needs `temp` to be set, which on_update checks. Both statics are emptied before any other call,
// so code reached from Spawnassets already sees no category waiting. The button may be gone by
// now, hence the checks on its handle and its child.
void AdsManager::unlock_category() {
  std::shared_ptr<AssetManager::Asset> entry = std::exchange(temp, nullptr);
  Handle<Node> button = std::exchange(TMPLOCK, {});
  if (auto* prefs = engine()->service<Preferences>()) prefs->set_int(entry->Name, 1);
  if (AssetManager::instance) AssetManager::instance->Spawnassets(entry, button);
  if (button && button->child(0)) button->child(0)->set_active(false);
}

void AdsManager::unlock_item(Uimanager& ui) {
  if (auto* prefs = engine()->service<Preferences>()) prefs->set_int(Uimanager::rewardedKey, 1);
  ui.locked->destroy();
}

// Runs on losing focus as well as on gaining it, and each change starts its own delayed task.
void AdsManager::on_focus(bool) {
  start_task(delayopen());
}

// Only a change from paused to running counts as a resume: for the calls false, true, false, the
// advert is offered on the third alone.
void AdsManager::on_pause(bool paused) {
  bool resumed = paused_ && !paused;
  paused_ = paused;
  if (!resumed) return;
  if (AppOpenAdService* open = app_open()) open->show_ad_if_available();
}

// The delay leaves the mark set by hold_app_open in place for a while after the focus change, so a
// resume within that half second still finds it. The service is looked up after the wait, not held
// across it.
FrameTask AdsManager::delayopen() {
  co_await Seconds{0.5};
  if (AppOpenAdService* open = app_open()) open->set_showing(false);
}

void AdsManager::loadBanner() {
  if (bannerViewbuttom) bannerViewbuttom->destroy();
  RequestBanner();
}

void AdsManager::destroyBanenner() {
  // With no centre banner yet there is nothing to destroy; the bottom one is still wanted.
  if (bannerView) bannerView->destroy();
  RequestBannerbuttom();
}

void AdsManager::RequestBanner() {
  request_banner(bannerView, units.centre_banner, BannerSize::MediumRectangle,
                 BannerPosition::Center);
}

void AdsManager::RequestBannerbuttom() {
  request_banner(bannerViewbuttom, units.bottom_banner, BannerSize::AnchoredAdaptive,
                 BannerPosition::Bottom);
}

// `field` is the caller's own member, so the new banner replaces the old reference there. Without
// an SDK it keeps its previous value.
void AdsManager::request_banner(std::shared_ptr<BannerView>& field, const std::string& unit,
                                BannerSize size, BannerPosition position) {
  AdSdk* ads = sdk();
  if (!ads) return;
  field = ads->create_banner(unit, size, position);
  field->load(AdRequest{});
}

void AdsManager::RequestInterstitial() {
  AdSdk* ads = sdk();
  if (!ads) return;
  interstitial = ads->create_interstitial(units.interstitial);
  interstitial->load(AdRequest{});
}

void AdsManager::GameOver() {
  log().log("show intersetial");
  if (interstitial && interstitial->is_loaded()) {
    hold_app_open();
    interstitial->show();
  }
  // Runs whether or not an advert was shown, so the field moves on to a fresh request each time.
  RequestInterstitial();
}

void AdsManager::requestReward() {
  AdSdk* ads = sdk();
  if (!ads) return;
  rewardedAd = ads->create_rewarded(units.rewarded);
  // Subscribed before load, so that no event of the loading can come before its handler.
  subscribe_rewarded(*rewardedAd);
  rewardedAd->load(AdRequest{});
}

// Requests no replacement itself; HandleRewardedAdClosed does that once the advert has been
// closed.
void AdsManager::UserChoseToWatchAd() {
  if (!rewardedAd || !rewardedAd->is_loaded()) return;
  hold_app_open();
  rewardedAd->show();
}

void AdsManager::subscribe_rewarded(FullScreenAd& ad) {
  // Failing to load is not subscribed: such an advert is not retried.
  auto& events = ad.events();
  events.on_loaded = [this] { HandleRewardedAdLoaded(); };
  events.on_opening = [this] { HandleRewardedAdOpening(); };
  events.on_failed_to_show = [this](const AdError& e) { HandleRewardedAdFailedToShow(e); };
  events.on_earned_reward = [this](const Reward& r) { HandleUserEarnedReward(r); };
  events.on_closed = [this] { HandleRewardedAdClosed(); };
}

void AdsManager::HandleUserEarnedReward(const Reward&) {
  isrewarded = true;
}

void AdsManager::HandleRewardedAdLoaded() {
  log().log("HandleRewardedAdLoaded event received");
}

void AdsManager::HandleRewardedAdOpening() {
  log().log("HandleRewardedAdOpening event received");
}

void AdsManager::HandleRewardedAdFailedToShow(const AdError& error) {
  log().log("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

void AdsManager::HandleRewardedAdClosed() {
  log().log("HandleRewardedAdClosed event received");
  requestReward();
}

void AdsManager::hold_app_open() {
  if (AppOpenAdService* open = app_open()) open->set_showing(true);
}

AdSdk* AdsManager::sdk() const {
  return engine()->service<AdSdk>();
}

AppOpenAdService* AdsManager::app_open() const {
  return engine()->service<AppOpenAdService>();
}

// A banner is reported by its pointer alone, so one that was destroyed but is still referenced
// reads true.
void AdsManager::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("bannerView", bannerView != nullptr)
      .field("bannerViewbuttom", bannerViewbuttom != nullptr)
      .field("interstitial", advert_json(interstitial))
      .field("rewardedAd", advert_json(rewardedAd))
      .field("isrewarded", isrewarded.load())
      .field("temp", temp ? nlohmann::json(temp->Name) : nullptr)
      .field("TMPLOCK", TMPLOCK);
  out["units"] = {{"centre_banner", units.centre_banner},
                  {"bottom_banner", units.bottom_banner},
                  {"interstitial", units.interstitial},
                  {"rewarded", units.rewarded}};
}

}  // namespace brenvale
