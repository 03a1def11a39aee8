// The promotion document and picture tasks, the tap and the dump.
#include "remote/Adsfetsher.hpp"

#include <optional>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "platform/services/net/Url.hpp"
#include "platform/services/system/LinkOpener.hpp"
#include "remote/RemoteDocument.hpp"
#include "workspace/DumpFields.hpp"

namespace brenvale {

namespace {
// Fetches a list of promotions, picks one at random, keeps its link and puts its picture in the
// banner. The start hook runs the document task, which hands the chosen entry on to a second task
// for the picture; both suspend while they wait instead of blocking. The link is stored before the
// picture is requested, and the tap handler depends on that link alone. A failed step ends the
// chain there and leaves the banner as it was.
constexpr double kShowDelaySeconds = 1.0;
}  // namespace

void Adsfetsher::on_start() {
  if (!jsonurl.empty()) start_task(fetch_document(jsonurl));
}

// The address is taken by value because the task outlives the caller's argument: it is needed
// again after the wait, for the log text and as the base of the picture's address.
FrameTask Adsfetsher::fetch_document(std::string url) {
  HttpClient* client = engine()->service<HttpClient>();
  if (!client) {
    log().error("no HTTP client: the promotion is not fetched");
    co_return;
  }
  HttpRequestPtr request = client->get_text(url);
  co_await request->wait();
  if (!RemoteDocument::arrived(*request, log())) co_return;
  std::optional<adscollection> document =
      RemoteDocument::read<adscollection>(*request, "promotion document " + url, log());
  if (!document) co_return;
  colec = std::move(*document);
  // An empty list ends the task before the draw, so the range is never empty; three ads give
  // range(0, 3).
  if (colec.ads.empty()) co_return;
  const int count = static_cast<int>(colec.ads.size());
  show_promotion(colec.ads[static_cast<std::size_t>(engine()->random().range(0, count))], url);
}

void Adsfetsher::show_promotion(const ads& chosen, const std::string& url) {
  adslink = chosen.adsurl;
  std::optional<std::string> picture = Url::resolve(url, chosen.imgurl);
  if (!picture) {
    log().error("promotion picture \"" + chosen.imgurl + "\" is not an address next to " + url);
    return;
  }
  start_task(GetText(*picture));
}

FrameTask Adsfetsher::GetText(std::string url) {
  HttpClient* client = engine()->service<HttpClient>();
  if (!client) co_return;
  HttpRequestPtr request = client->get_texture(url);
  while (!request->is_done()) co_await NextFrame{};
  if (!request->ok()) {
    log().error(request->error());
    co_return;
  }
  log().log("downloadded");
  co_await Seconds{kShowDelaySeconds};
  SpritePtr sprite = Sprite::whole(request->texture());
  sprite->pivot = {0, 0};
  if (!imgsprite) co_return;
  imgsprite->set_sprite(std::move(sprite));
  imgsprite->set_preserve_aspect(true);
  // The node is activated last, so the banner appears with its picture and aspect already set.
  imgsprite->node().set_active(true);
}

void Adsfetsher::openurl() {
  if (!adslink) {
    log().log("clicked");
    log().log("emptylink");
    return;
  }
  if (LinkOpener* links = engine()->service<LinkOpener>()) {
    links->open(*adslink);
    return;
  }
  log().error("no link service to open " + *adslink);
}

void Adsfetsher::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("jsonurl", jsonurl)
      .field("imgsprite", imgsprite)
      .field("adslink", adslink ? nlohmann::json(*adslink) : nlohmann::json(nullptr));
  auto& entries = out["colec"]["ads"] = nlohmann::json::array();
  for (const ads& a : colec.ads) entries.push_back({{"imgurl", a.imgurl}, {"adsurl", a.adsurl}});
}

}  // namespace brenvale
