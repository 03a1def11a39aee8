// A full-screen advert of the simulated advertising network. It is shown once: opening at
// the poll after show(), then it plays for the behaviour's time and closes by itself or by
// the close button. A rewarded advert that has played hands its reward to another thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/adsdk/AdNetworkCore.hpp"
#include "platform/services/adsdk/FullScreenAd.hpp"

namespace brenvale::detail {

class SimulatedFullScreenAd final : public FullScreenAd,
                                    public std::enable_shared_from_this<SimulatedFullScreenAd> {
 public:
  SimulatedFullScreenAd(std::weak_ptr<AdNetworkCore> core, AdKind kind, std::string unit_id);

  AdKind kind() const override { return kind_; }
  void load(const AdRequest& request) override;
  bool is_loaded() const override { return phase_ == Phase::Loaded; }
  void show() override;
  FullScreenAdEvents& events() override { return events_; }

  // The network's poll: ends a due load, starts or refuses a show, plays and closes.
  void advance(double now, std::vector<AdEvent>& fired);
  // While on screen.
  FullscreenInfo info(double now) const;
  // The close button; honoured at the next poll.
  void request_close() { close_requested_ = true; }

 private:
  enum class Phase { Idle, Loaded, ShowRequested, Showing, Done };

  void advance_load(double now, std::vector<AdEvent>& fired);
  void begin_show(AdNetworkCore& core, double now, std::vector<AdEvent>& fired);
  void refuse_show(AdError error, std::vector<AdEvent>& fired);
  void advance_showing(AdNetworkCore& core, double now, std::vector<AdEvent>& fired);
  void close(AdNetworkCore& core, std::vector<AdEvent>& fired);

  std::weak_ptr<AdNetworkCore> core_;
  AdKind kind_;
  std::string unit_id_;
  FullScreenAdEvents events_;
  PendingLoad load_;
  Phase phase_ = Phase::Idle;
  std::optional<AdError> refused_show_;  // a show of an advert that was not loaded
  AdNetworkBehavior shown_with_;         // the behaviour when the show started
  double started_at_ = 0;
  double ends_at_ = 0;
  bool rewarded_ = false;
  bool close_requested_ = false;
};

}  // namespace brenvale::detail
