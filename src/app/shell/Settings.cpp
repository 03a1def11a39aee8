/*
 * Fills only the addresses still empty, the host first, because the other three are built from it.
 */
#include "app/shell/Settings.hpp"

namespace brenvale {

void Settings::fill_addresses(const std::string& embedded_host) {
  if (asset_host.empty()) asset_host = embedded_host;
  if (assets_url.empty()) assets_url = asset_host + kCatalogPath;
  if (notification_url.empty()) notification_url = "http://" + asset_host + kNotificationsPath;
  if (promotion_url.empty()) promotion_url = "http://" + asset_host + kPromotionsPath;
}

}  // namespace brenvale
