// The catalog's data model: its single instance, the download addresses and its dump.
#include "catalog/AssetManager.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/DumpJson.hpp"

namespace brenvale {

namespace {

nlohmann::json sprite_json(const SpritePtr& s) {
  if (!s || !s->texture) return nullptr;
  return s->texture->name;
}

nlohmann::json entry_json(const std::shared_ptr<AssetManager::Asset>& a) {
  if (!a) return nullptr;
  return {{"Name", a->Name}, {"Number", a->Number}, {"locked", a->locked}};
}

// Pictures are shown by count; their pixels belong to the views that draw them.
nlohmann::json cache_json(const std::shared_ptr<AssetManager::Assetcash>& c) {
  if (!c) return nullptr;
  return {{"Name", c->Name}, {"Texturelist", c->Texturelist.size()}, {"finiched", c->finiched}};
}

}  // namespace

void AssetManager::reset_statics() {
  instance.reset();
  TMPCAT.reset();
}

void AssetManager::on_create() {
  instance = this;
}

const std::string& AssetManager::scheme() const {
  return ssl ? https : http;
}

std::string AssetManager::category_folder(const Asset& a, std::string_view scheme) const {
  std::string address(scheme);
  address += asset_host;
  address += "/quenmar/";
  address += a.Name;
  return address;
}

std::string AssetManager::icon_address(const Asset& a, std::string_view scheme) const {
  return category_folder(a, scheme) + "/icon.png";
}

std::string AssetManager::picture_address(const Asset& a, int index,
                                          std::string_view scheme) const {
  return category_folder(a, scheme) + "/" + a.Name + std::to_string(index) + ".png";
}

void AssetManager::dump(nlohmann::json& out) const {
  using namespace dump_json;
  if (colec) {
    auto& entries = out["colec"]["assets"] = nlohmann::json::array();
    for (const auto& a : colec->assets) entries.push_back(entry_json(a));
  } else {
    out["colec"] = nullptr;
  }
  out["Randomicon"] = sprite_json(Randomicon);
  out["loadingText"] = path(loadingText);
  auto& pictures = out["randoms"] = nlohmann::json::array();
  for (const auto& s : randoms) pictures.push_back(sprite_json(s));
  out["categorybutton"] = path(categorybutton);
  out["assetbutton"] = path(assetbutton);
  out["REWARDWATCHBTN"] = path(REWARDWATCHBTN);
  out["categorytransform"] = path(categorytransform);
  out["assettransform"] = path(assettransform);
  out["AssetsUrl"] = AssetsUrl;
  out["asset_host"] = asset_host;
  out["http"] = http;
  out["https"] = https;
  auto& cache = out["assetscash"] = nlohmann::json::array();
  for (const auto& c : assetscash) cache.push_back(cache_json(c));
  out["tempassetcash"] = cache_json(tempassetcash);
  out["currentindex"] = currentindex;
  out["ssl"] = ssl;
  out["TMPCAT"] = path(TMPCAT);
}

}  // namespace brenvale
