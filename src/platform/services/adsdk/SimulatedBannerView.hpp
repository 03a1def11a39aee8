// A banner view of the simulated advertising network: its load ends after the load delay,
// with an advert (then it is visible) or with no fill.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/adsdk/AdNetworkCore.hpp"
#include "platform/services/adsdk/BannerView.hpp"

namespace brenvale::detail {

class SimulatedBannerView final : public BannerView {
 public:
  SimulatedBannerView(std::weak_ptr<AdNetworkCore> core, BannerInfo info);

  void load(const AdRequest& request) override;
  void destroy() override;
  BannerEvents& events() override { return events_; }

  // The network's poll: ends a due load and queues its event.
  void advance(double now, std::vector<AdEvent>& fired);
  bool visible() const { return visible_ && !destroyed_; }
  const BannerInfo& info() const { return info_; }

 private:
  std::weak_ptr<AdNetworkCore> core_;
  BannerInfo info_;
  BannerEvents events_;
  PendingLoad load_;
  bool visible_ = false;
  bool destroyed_ = false;
};

}  // namespace brenvale::detail
