// The simulated network's poll and the objects it makes.
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"

#include <utility>

#include "platform/services/adsdk/SimulatedBannerView.hpp"
#include "platform/services/adsdk/SimulatedFullScreenAd.hpp"

namespace brenvale {
namespace {

// Drops the objects that are gone and holds the others for the length of a poll, so a
// handler that drops one does not pull it from under the walk.
template <typename T>
std::vector<std::shared_ptr<T>> lock_live(std::vector<std::weak_ptr<T>>& objects) {
  std::erase_if(objects, [](const std::weak_ptr<T>& o) { return o.expired(); });
  std::vector<std::shared_ptr<T>> live;
  for (auto& o : objects) {
    if (auto p = o.lock()) live.push_back(std::move(p));
  }
  return live;
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkBehavior behavior) {
  core_->behavior = std::move(behavior);
}

void SimulatedAdNetwork::initialize(std::function<void()> on_done) {
  if (on_done) core_->init_callbacks.push_back(std::move(on_done));
}

std::shared_ptr<BannerView> SimulatedAdNetwork::create_banner(const std::string& unit_id,
                                                              BannerSize size,
                                                              BannerPosition position) {
  auto banner =
      std::make_shared<detail::SimulatedBannerView>(core_, BannerInfo{unit_id, size, position});
  core_->banners.push_back(banner);
  return banner;
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::create_interstitial(const std::string& unit_id) {
  return make_fullscreen(AdKind::Interstitial, unit_id);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::create_rewarded(const std::string& unit_id) {
  return make_fullscreen(AdKind::Rewarded, unit_id);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::create_app_open(const std::string& unit_id,
                                                                  ScreenOrientation) {
  return make_fullscreen(AdKind::AppOpen, unit_id);
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::make_fullscreen(AdKind kind,
                                                                  const std::string& unit_id) {
  auto ad = std::make_shared<detail::SimulatedFullScreenAd>(core_, kind, unit_id);
  core_->ads.push_back(ad);
  return ad;
}

void SimulatedAdNetwork::set_behavior(AdNetworkBehavior behavior) {
  core_->behavior = std::move(behavior);
}

const AdNetworkBehavior& SimulatedAdNetwork::behavior() const {
  return core_->behavior;
}

void SimulatedAdNetwork::poll(double now) {
  core_->now = now;
  std::vector<detail::AdEvent> fired = std::exchange(core_->init_callbacks, {});
  auto banners = lock_live(core_->banners);
  for (auto& b : banners) b->advance(now, fired);
  auto held = std::exchange(core_->shows_requested, {});
  auto ads = lock_live(core_->ads);  // those held and the one on screen are among them
  for (auto& a : ads) a->advance(now, fired);
  // Handlers run after the walk: they may make, load, show or drop adverts.
  for (auto& event : fired) event();
}

std::vector<BannerInfo> SimulatedAdNetwork::banners() const {
  std::vector<BannerInfo> shown;
  for (auto& weak : core_->banners) {
    auto b = weak.lock();
    if (b && b->visible()) shown.push_back(b->info());
  }
  return shown;
}

std::optional<FullscreenInfo> SimulatedAdNetwork::fullscreen() const {
  if (!core_->showing) return std::nullopt;
  return core_->showing->info(core_->now);
}

void SimulatedAdNetwork::close_fullscreen() {
  auto shown = fullscreen();
  if (shown && shown->closable) core_->showing->request_close();
}

}  // namespace brenvale
