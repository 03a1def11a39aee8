// The catalog of logo pictures: the records of the catalog document, the in-memory cache of
// downloaded categories, the designer's templates and the download addresses on the asset
// server. One per editor screen, reached through AssetManager::instance.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/services/data/JsonReader.hpp"

namespace brenvale {

class Button;
class Node;
class TextView;

class AssetManager : public Cloneable<AssetManager> {
 public:
  // One catalog entry: a category of logo pictures, numbered 1 to Number on the asset server.
  // Entries are shared by reference: the catalog, the category button's click actions and a
  // pending reward hold the same object. An empty Name is the "none" of a missing key.
  struct Asset {
    static constexpr JsonKeys json_keys = JsonKeys::AnyCase;
    std::string Name;
    int Number = 0;
    bool locked = false;
    void read_json(JsonReader& r) {
      r.field("Name", Name).field("Number", Number).field("locked", locked);
    }
  };

  // The catalog document: its categories in the order their buttons are listed.
  struct assetscollection {
    static constexpr JsonKeys json_keys = JsonKeys::AnyCase;
    std::vector<std::shared_ptr<Asset>> assets;
    void read_json(JsonReader& r) { r.field("assets", assets); }
  };

  // One category's downloaded pictures, in the order their downloads completed. Shared, so
  // that pictures arriving after the entry entered the cache still reach it.
  struct Assetcash {
    std::string Name;
    std::vector<TexturePtr> Texturelist;
    bool finiched = false;
  };

  // The catalog last read; none until a fetch succeeds.
  std::optional<assetscollection> colec;
  // Icon of the built-in category's button.
  SpritePtr Randomicon;
  // The "Downloading" line.
  Handle<TextView> loadingText;
  // The built-in category's pictures.
  std::vector<SpritePtr> randoms;
  // Templates of the category buttons and the asset buttons.
  Handle<Button> categorybutton;
  Handle<Button> assetbutton;
  // The watch button of the reward panel.
  Handle<Button> REWARDWATCHBTN;
  // Parents of the category buttons and of the asset buttons.
  Handle<Node> categorytransform;
  Handle<Node> assettransform;
  // The catalog document's address without its scheme: host and path.
  std::string AssetsUrl;
  // Host (and port) of the asset server, without scheme; icons and pictures lie below it.
  std::string asset_host;
  std::string http = "http://";
  std::string https = "https://";
  // The in-memory cache, oldest first.
  std::vector<std::shared_ptr<Assetcash>> assetscash;
  // The pending entry that the current downloads fill; none at creation.
  std::shared_ptr<Assetcash> tempassetcash;
  // Position in assetscash of the last cache hit.
  int currentindex = 0;
  // The scheme switch: https while true; the first failed catalog fetch makes it false.
  bool ssl = true;

  // The controller, set when its node is created (no check for an earlier one). A handle, so
  // it reads empty once that controller is gone, and an older one going leaves a newer one.
  static inline Handle<AssetManager> instance;
  // The category button that carries the chosen mark; none at start.
  static inline Handle<Node> TMPCAT;
  // Clears the statics, so that each test starts as the app does.
  static void reset_statics();

  // https while ssl holds, else http.
  const std::string& scheme() const;
  // scheme, asset base, Name, "/icon.png". Name goes in as it stands, unescaped.
  std::string icon_address(const Asset& a, std::string_view scheme) const;
  // scheme, asset base, Name, "/", Name, index in decimal, ".png" (Fire/Fire3.png).
  std::string picture_address(const Asset& a, int index, std::string_view scheme) const;

  void on_create() override;
  std::string type_name() const override { return "AssetManager"; }
  void dump(nlohmann::json& out) const override;

 private:
  // scheme, asset host, "/quenmar/", Name.
  std::string category_folder(const Asset& a, std::string_view scheme) const;
};

}  // namespace brenvale
