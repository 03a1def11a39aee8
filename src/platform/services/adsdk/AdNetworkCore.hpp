// State the simulated advertising network shares with the banners and adverts it made:
// the behaviour, the time of the last poll, the live objects and the advert on screen.
// UI thread only (the earned-reward thread runs while the UI thread waits for it).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/services/adsdk/AdTypes.hpp"

namespace brenvale::detail {

class SimulatedBannerView;
class SimulatedFullScreenAd;

// An event raised by a poll, run once the poll has moved every object on.
using AdEvent = std::function<void()>;

struct AdNetworkCore {
  AdNetworkBehavior behavior;
  double now = 0;
  std::vector<std::function<void()>> init_callbacks;
  std::vector<std::weak_ptr<SimulatedBannerView>> banners;
  std::vector<std::weak_ptr<SimulatedFullScreenAd>> ads;
  // Kept alive from show() to the next poll and while on screen, also when the owner has
  // dropped them (as the real SDK keeps an advert it was told to show).
  std::vector<std::shared_ptr<SimulatedFullScreenAd>> shows_requested;
  std::shared_ptr<SimulatedFullScreenAd> showing;
};

// A load in flight: its outcome is fixed by the behaviour when it starts.
struct PendingLoad {
  bool active = false;
  double ready_at = 0;
  bool fill = true;

  void start(const AdNetworkCore& core) {
    active = true;
    ready_at = core.now + core.behavior.load_delay_seconds;
    fill = core.behavior.fill;
  }
  // True once, at the first poll at or after the load's end.
  bool finish(double now) {
    if (!active || now < ready_at) return false;
    active = false;
    return true;
  }
};

inline AdError no_fill_error() {
  return {AdErrorCode::NoFill, "No fill."};
}

// Queues a call of handler with args, unless nobody subscribed.
template <typename Handler, typename... Args>
void queue_event(std::vector<AdEvent>& out, const Handler& handler, Args... args) {
  if (handler) out.push_back([handler, args...] { handler(args...); });
}

}  // namespace brenvale::detail
