// Every setting of the app in one plain record: remote addresses, the store link, the advert
// unit identifiers, the simulated ad network's behaviour and folder overrides. Read from the
// settings file (SettingsFile) and the command line (SettingsFlags), both made from the one
// field table (SettingsFields); a later source wins: default < file < flag.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brenvale {

struct Settings {
  // Where the remote documents lie below the asset server's root (the sample content's layout).
  static constexpr const char* kCatalogPath = "/catalog.json";
  static constexpr const char* kNotificationsPath = "/notifications.json";
  static constexpr const char* kPromotionsPath = "/promotions.json";

  // Host and port of the asset server, no scheme ("assets.example.com", "127.0.0.1:8080").
  // Empty: the app starts the embedded asset server and uses its address.
  std::string asset_host;
  // AssetsUrl: the catalog document's host and path, no scheme. Empty: asset host + kCatalogPath.
  std::string assets_url;
  // NotifCenterUrl, a full address. Empty: "http://" + asset host + kNotificationsPath.
  std::string notification_url;
  // Adsfetsher.jsonurl, a full address. Empty: "http://" + asset host + kPromotionsPath.
  std::string promotion_url;
  // The link to the app's store page at the end of the share text.
  std::string store_link = "https://brenvale.example/store";

  // The advertising unit identifiers, one per placement.
  std::string ad_unit_centre_banner = "brenvale-centre-banner";
  std::string ad_unit_bottom_banner = "brenvale-bottom-banner";
  std::string ad_unit_interstitial = "brenvale-interstitial";
  std::string ad_unit_rewarded = "brenvale-rewarded";
  std::string ad_unit_app_open = "brenvale-app-open";

  // The simulated ad network: the chance (0 to 1) that a load request fills,
  double ads_fill = 1.0;
  // the seconds from a load request to its loaded (or failed) event,
  double ads_load_delay_seconds = 1.0;
  // whether showing a full-screen advert fails,
  bool ads_fail_to_show = false;
  // whether a rewarded advert is watched to the end (earns its reward) before it closes,
  bool ads_rewarded_watched_to_end = true;
  // and the seconds a full-screen advert stays up before it closes by itself.
  double ads_full_screen_seconds = 3.0;

  // Folder overrides; empty: the XDG folders (see Folders).
  std::string data_dir;
  std::string pictures_dir;

  // True while the asset host is left to the embedded asset server.
  bool needs_embedded_server() const { return asset_host.empty(); }
  // Sets an empty asset host to embedded_host ("127.0.0.1:PORT"), then derives every empty
  // address from the asset host.
  void fill_addresses(const std::string& embedded_host);
};

// The settings a command starts with, and what reading them found.
struct SettingsLoad {
  Settings settings;
  std::filesystem::path file;         // the settings file read, or looked for
  std::vector<std::string> warnings;  // one line each, e.g. unknown keys; not fatal
  std::string error;                  // one line; when set, the app must not start
  bool error_in_arguments = false;    // the error is in a flag, not in the settings file
};

}  // namespace brenvale
