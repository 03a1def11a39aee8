// Value types of the advertising SDK: requests, errors, rewards, banner sizes and positions,
// the simulated network's behaviour settings and the state it exposes for drawing.
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

// An ad request: built empty, with no targeting, keywords or extras.
struct AdRequest {};

enum class AdErrorCode { NoFill, NotReady, AnotherAdShowing, ShowFailed };

// Why a load or a show failed; message is the SDK's error message text.
struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string message;
};

// What a rewarded advert grants; the app ignores both fields.
struct Reward {
  std::string type = "Reward";
  double amount = 1;
};

enum class BannerSize {
  MediumRectangle,  // 300 x 250 density-independent pixels
  AnchoredAdaptive  // full screen width, height chosen for the current orientation
};

enum class BannerPosition { Center, Bottom };

enum class AdKind { Interstitial, Rewarded, AppOpen };

enum class ScreenOrientation { Portrait, Landscape };

// Size in density-independent pixels of a banner on a screen of screen_dp.
Vec2 banner_size_dp(BannerSize size, Vec2 screen_dp);

// How the simulated network behaves; a change applies to loads and shows issued after it.
struct AdNetworkBehavior {
  // false: every load fails with "No fill." after the load delay.
  bool fill = true;
  // Seconds between a load and its loaded or failed event.
  double load_delay_seconds = 0.5;
  // true: every show of a loaded full-screen advert fails with show_error_message.
  bool fail_to_show = false;
  std::string show_error_message = "The ad failed to show.";
  // false: the viewer closes a rewarded advert halfway through, without a reward.
  bool rewarded_watched_to_end = true;
  // How long a full-screen advert plays before it ends.
  double fullscreen_seconds = 3.0;
  // true (window): an advert that has played stays up until close_fullscreen(); false
  // (driver): it closes by itself.
  bool close_with_button = false;
};

// A banner on screen, for the window host to draw.
struct BannerInfo {
  std::string unit_id;
  BannerSize size = BannerSize::MediumRectangle;
  BannerPosition position = BannerPosition::Center;
};

// The full-screen advert on screen, for the window host to draw.
struct FullscreenInfo {
  AdKind kind = AdKind::Interstitial;
  std::string unit_id;
  double seconds_left = 0;
  // A rewarded advert can be closed at any time (early: no reward); the others once played.
  bool closable = false;
};

}  // namespace brenvale
