// Records of the sample content's documents (catalog, promotions, notifications), read the
// way the app reads them, and a loop that polls an HTTP client until its requests finish.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/data/JsonReader.hpp"
#include "platform/services/net/HttpClient.hpp"

namespace brenvale::test_support {

struct CatalogEntry {
  static constexpr JsonKeys json_keys = JsonKeys::AnyCase;
  std::string Name;
  int Number = 0;
  bool locked = false;
  void read_json(JsonReader& r) {
    r.field("Name", Name).field("Number", Number).field("locked", locked);
  }
};

struct CatalogDocument {
  static constexpr JsonKeys json_keys = JsonKeys::AnyCase;
  std::vector<CatalogEntry> assets;
  void read_json(JsonReader& r) { r.field("assets", assets); }
};

struct PromotionEntry {
  std::string imgurl;
  std::string adsurl;
  void read_json(JsonReader& r) { r.field("imgurl", imgurl).field("adsurl", adsurl); }
};

struct PromotionDocument {
  std::vector<PromotionEntry> ads;
  void read_json(JsonReader& r) { r.field("ads", ads); }
};

struct NotificationEntry {
  std::string Title, Text, SmallIcon, LargeIcon, FireTime;
  void read_json(JsonReader& r) {
    r.field("Title", Title).field("Text", Text).field("SmallIcon", SmallIcon);
    r.field("LargeIcon", LargeIcon).field("FireTime", FireTime);
  }
};

struct NotificationDocument {
  std::vector<NotificationEntry> NOTIFS;
  void read_json(JsonReader& r) { r.field("NOTIFS", NOTIFS); }
};

// The served folder of the sample content in the source tree.
inline std::filesystem::path sample_server_dir() {
  return std::filesystem::path(BRENVALE_SOURCE_DIR) / "assets" / "server";
}

// Polls as the frame loop does until every request is done; false if they never finish
// (a guard for a hung test, not a timing check).
bool finish_requests(HttpClient& client, const std::vector<HttpRequestPtr>& requests);

}  // namespace brenvale::test_support
