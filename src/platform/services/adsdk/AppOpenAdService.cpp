// Loading, ageing, showing and replacing the app-open advert.
#include "platform/services/adsdk/AppOpenAdService.hpp"

#include <chrono>
#include <utility>

namespace brenvale {

// Keeps one advert ready to show and at most one loading. load_ad puts a new advert in loading_,
// on_loaded moves it to ad_ and stamps the time, and a dismissal or failed show drops ad_ and
// starts the next load. The handlers capture this, so the destructor clears those of both adverts.
double AppOpenAdService::steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

AppOpenAdService::AppOpenAdService(AdSdk& sdk, std::string unit_id, WallClock clock)
    : sdk_(sdk), unit_id_(std::move(unit_id)), clock_(std::move(clock)) {}

AppOpenAdService::~AppOpenAdService() {
  unsubscribe();  // an advert on screen outlives this service in the network
}

void AppOpenAdService::load_ad() {
  if (loading_) loading_->events() = {};
  loading_ = sdk_.create_app_open(unit_id_, ScreenOrientation::Portrait);
  subscribe(*loading_);
  loading_->load(AdRequest{});
}

bool AppOpenAdService::is_ad_available() const {
  // An advert loaded at second 100 is available until just before second 14500; is_loaded turns
  // false once it has been shown.
  return ad_ && ad_->is_loaded() && clock_() - loaded_at_ < kMaxAgeSeconds;
}

void AppOpenAdService::show_ad_if_available() {
  if (!is_ad_available() || showing_) return;
  ad_->show();
}

void AppOpenAdService::subscribe(FullScreenAd& ad) {
  const FullScreenAd* self = &ad;
  auto& events = ad.events();
  events.on_loaded = [this, self] { on_loaded(self); };
  events.on_failed_to_load = [this, self](const AdError&) { on_failed_to_load(self); };
  events.on_opening = [this] { showing_ = true; };
  events.on_closed = [this] {
    showing_ = false;
    replace_shown_ad();
  };
  events.on_failed_to_show = [this](const AdError&) { replace_shown_ad(); };
}

void AppOpenAdService::on_loaded(const FullScreenAd* ad) {
  // A poll queues copies of the handlers, so a replaced load can still report after load_ad
  // cleared its events; only the current one may move to ad_.
  if (ad != loading_.get()) return;
  if (ad_) ad_->events() = {};
  ad_ = std::move(loading_);
  loaded_at_ = clock_();
}

void AppOpenAdService::on_failed_to_load(const FullScreenAd* ad) {
  // Not retried: the next load follows a dismissal or a failure to show.
  if (ad == loading_.get()) loading_.reset();
}

void AppOpenAdService::replace_shown_ad() {
  ad_.reset();
  load_ad();
}

void AppOpenAdService::unsubscribe() {
  if (loading_) loading_->events() = {};
  if (ad_) ad_->events() = {};
}

}  // namespace brenvale
