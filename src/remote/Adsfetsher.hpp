// The cross-promotion banner: when its screen starts it fetches the promotion document, picks
// one promotion at random, downloads its picture into the banner and keeps its link for a tap.
// It works alone: nothing calls it but the banner's button, and it calls no other controller.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/FrameTask.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/services/data/JsonReader.hpp"

namespace brenvale {

class ImageView;

class Adsfetsher : public Cloneable<Adsfetsher> {
 public:
  // One promotion: its banner picture (relative addresses are resolved against the
  // document's) and the link a tap opens.
  struct ads {
    std::string imgurl;
    std::string adsurl;
    void read_json(JsonReader& r) { r.field("imgurl", imgurl).field("adsurl", adsurl); }
  };

  // The promotion document: the promotions to choose from.
  struct adscollection {
    std::vector<Adsfetsher::ads> ads;
    void read_json(JsonReader& r) { r.field("ads", ads); }
  };

  // The promotion document's address (the screen design's setting); empty, none is fetched.
  std::string jsonurl;
  // The banner: hidden by the design, shown once its picture is in place.
  Handle<ImageView> imgsprite;
  // The document last read; empty until one arrives.
  adscollection colec;
  // The chosen promotion's link; unset until a promotion is chosen.
  std::optional<std::string> adslink;

  // The banner's click action: opens the link, or logs "clicked" and "emptylink" without one.
  void openurl();

  // Fetches the document at url and chooses a promotion.
  FrameTask fetch_document(std::string url);
  // Downloads the banner picture at url and shows it a second after it arrived.
  FrameTask GetText(std::string url);

  void on_start() override;
  std::string type_name() const override { return "Adsfetsher"; }
  void dump(nlohmann::json& out) const override;

 private:
  // The chosen promotion's picture address, made absolute against the document's url.
  void show_promotion(const ads& chosen, const std::string& url);
};

}  // namespace brenvale
