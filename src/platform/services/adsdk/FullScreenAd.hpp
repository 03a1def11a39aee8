// A full-screen advert of the advertising SDK (interstitial, rewarded or app-open): load
// it, ask whether it is loaded, show it once. Every event but the earned reward arrives on
// the UI thread; the earned reward arrives on another thread, as the real SDK's does.
#pragma once

#include <functional>

#include "platform/services/adsdk/AdTypes.hpp"

namespace brenvale {

// Handlers the owner subscribes; empty ones are skipped.
struct FullScreenAdEvents {
  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_failed_to_load;
  // The advert is displayed.
  std::function<void()> on_opening;
  std::function<void(const AdError&)> on_failed_to_show;
  // Rewarded adverts only; called on another thread, so it must only store a flag.
  std::function<void(const Reward&)> on_earned_reward;
  // The advert is dismissed.
  std::function<void()> on_closed;
};

// An advert that was shown stays alive until it closes, also when its owner drops it.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;

  // Interstitial, rewarded or app-open.
  virtual AdKind kind() const = 0;
  // Starts a load; it ends with the loaded or the failed-to-load event.
  virtual void load(const AdRequest& request) = 0;
  // Loaded and not yet shown.
  virtual bool is_loaded() const = 0;
  // Shows a loaded advert; otherwise the failed-to-show event reports why not.
  virtual void show() = 0;
  // Subscribe before loading.
  virtual FullScreenAdEvents& events() = 0;
};

}  // namespace brenvale
