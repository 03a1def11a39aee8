// The advertising SDK as a simulated network of our own: loads, fills, failures and how
// long a full-screen advert plays are behaviour settings, so every path can be tried.
// Call order: poll(now) once a frame on the UI thread; events are raised only inside it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/services/adsdk/AdNetworkCore.hpp"
#include "platform/services/adsdk/AdSdk.hpp"

namespace brenvale {

class SimulatedAdNetwork final : public AdSdk {
 public:
  explicit SimulatedAdNetwork(AdNetworkBehavior behavior = {});

  void initialize(std::function<void()> on_done) override;
  std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                            BannerPosition position) override;
  std::shared_ptr<FullScreenAd> create_interstitial(const std::string& unit_id) override;
  std::shared_ptr<FullScreenAd> create_rewarded(const std::string& unit_id) override;
  std::shared_ptr<FullScreenAd> create_app_open(const std::string& unit_id,
                                                ScreenOrientation orientation) override;

  // Applies to loads and shows issued after the change.
  void set_behavior(AdNetworkBehavior behavior);
  const AdNetworkBehavior& behavior() const;

  // UI thread, once a frame. now: host seconds, which keep running while the app is paused
  // behind a full-screen advert (frame time would stop the advert's countdown).
  void poll(double now);

  // Banners on screen, in the order they were made.
  std::vector<BannerInfo> banners() const;
  // The full-screen advert on screen, if any.
  std::optional<FullscreenInfo> fullscreen() const;
  // The close button: the advert closes at the next poll, when it is closable.
  void close_fullscreen();

 private:
  std::shared_ptr<FullScreenAd> make_fullscreen(AdKind kind, const std::string& unit_id);

  std::shared_ptr<detail::AdNetworkCore> core_ = std::make_shared<detail::AdNetworkCore>();
};

}  // namespace brenvale
