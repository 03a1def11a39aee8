// Loading and destroying a simulated banner.
#include "platform/services/adsdk/SimulatedBannerView.hpp"

#include <utility>

namespace brenvale::detail {

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<AdNetworkCore> core, BannerInfo info)
    : core_(std::move(core)), info_(std::move(info)) {}

void SimulatedBannerView::load(const AdRequest&) {
  auto core = core_.lock();
  if (!core || destroyed_) return;
  load_.start(*core);
}

void SimulatedBannerView::destroy() {
  destroyed_ = true;
  load_.active = false;
}

void SimulatedBannerView::advance(double now, std::vector<AdEvent>& fired) {
  if (destroyed_ || !load_.finish(now)) return;
  if (!load_.fill) {
    // A banner that already shows an advert keeps it when a reload finds no fill.
    queue_event(fired, events_.on_failed_to_load, no_fill_error());
    return;
  }
  visible_ = true;
  queue_event(fired, events_.on_loaded);
}

}  // namespace brenvale::detail
