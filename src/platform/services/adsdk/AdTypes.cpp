// Banner sizes in density-independent pixels.
#include "platform/services/adsdk/AdTypes.hpp"

#include <algorithm>
#include <cmath>

namespace brenvale {

Vec2 banner_size_dp(BannerSize size, Vec2 screen_dp) {
  if (size == BannerSize::MediumRectangle) return {300, 250};
  // Adaptive anchored banners grow with the width from 50 to 90 dp, and take at most 15% of
  // the screen's height.
  float height = std::clamp(std::round(screen_dp.x * 50.0f / 320.0f), 50.0f, 90.0f);
  height = std::max(50.0f, std::min(height, std::floor(screen_dp.y * 0.15f)));
  return {screen_dp.x, height};
}

}  // namespace brenvale
