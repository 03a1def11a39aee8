// Records of the sample content's documents (catalog, promotions, notifications), read the
// way the app reads them, and a loop that polls an HTTP client until its requests finish.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/AssetManager.hpp"
#include "platform/services/data/JsonReader.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "remote/Adsfetsher.hpp"
#include "remote/NotificationManager.hpp"

namespace brenvale::test_support {

// The app's own records; the catalog as values, where the app shares its entries.
using CatalogEntry = AssetManager::Asset;
struct CatalogDocument {
  static constexpr JsonKeys json_keys = JsonKeys::AnyCase;
  std::vector<CatalogEntry> assets;
  void read_json(JsonReader& r) { r.field("assets", assets); }
};
using PromotionEntry = Adsfetsher::ads;
using PromotionDocument = Adsfetsher::adscollection;
using NotificationEntry = NotificationManager::NOTIF;
using NotificationDocument = NotificationManager::NOTIFcollection;

// The served folder of the sample content in the source tree.
inline std::filesystem::path sample_server_dir() {
  return std::filesystem::path(BRENVALE_SOURCE_DIR) / "assets" / "server";
}

// Polls as the frame loop does until every request is done; false if they never finish
// (a guard for a hung test, not a timing check).
bool finish_requests(HttpClient& client, const std::vector<HttpRequestPtr>& requests);

}  // namespace brenvale::test_support
