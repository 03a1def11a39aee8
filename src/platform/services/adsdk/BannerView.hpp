// A banner view of the advertising SDK: made with a unit id, a size and a position; it
// shows by itself once loaded. Every call and every event on the UI thread.
#pragma once

#include <functional>

#include "platform/services/adsdk/AdTypes.hpp"

namespace brenvale {

// Handlers the owner subscribes; empty ones are skipped.
struct BannerEvents {
  std::function<void()> on_loaded;
  std::function<void(const AdError&)> on_failed_to_load;
  // The viewer opened the banner's content, and came back from it.
  std::function<void()> on_opening;
  std::function<void()> on_closed;
};

class BannerView {
 public:
  virtual ~BannerView() = default;

  // Loads an advert into the banner; a loaded banner keeps showing until the next one loads.
  virtual void load(const AdRequest& request) = 0;
  // Hides the banner for good; later loads do nothing. Dropping the last reference does too.
  virtual void destroy() = 0;
  // Subscribe before loading.
  virtual BannerEvents& events() = 0;
};

}  // namespace brenvale
