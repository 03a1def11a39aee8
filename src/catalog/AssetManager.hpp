// The catalog of logo pictures: it fetches the catalog document, lists a button per category
// (after the built-in one), downloads icons and pictures into asset buttons and keeps the
// pictures of the last five categories in memory. One per editor screen, through `instance`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ListedPictures.hpp"
#include "platform/core/FrameTask.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/services/data/JsonReader.hpp"
#include "platform/services/media/PictureBudget.hpp"
#include "platform/services/net/HttpRequest.hpp"

namespace brenvale {

class Button;
class Node;
class Preferences;
class RawImageView;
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

  // A catalog picture's file as downloaded: the chosen one is decoded again from it at full size.
  using PictureFile = std::shared_ptr<const std::vector<std::uint8_t>>;

  // One category's downloaded pictures, in the order their downloads completed, each at its
  // button's size beside its file. Shared, so that pictures arriving after the entry entered
  // the cache still reach it.
  struct Assetcash {
    std::string Name;
    std::vector<TexturePtr> Texturelist;
    std::vector<PictureFile> files;
    bool finiched = false;
  };

  // The catalog last read; none until a fetch succeeds.
  std::optional<assetscollection> colec;
  // Icon of the built-in category's button.
  SpritePtr Randomicon;
  // The "Downloading" line.
  Handle<TextView> loadingText;
  // The built-in category's pictures, decoded from random_files when the category is first
  // listed: an editor that never lists it holds none of their pixels.
  std::vector<SpritePtr> randoms;
  // The picture files of the built-in category not yet decoded into randoms, in their order.
  std::vector<std::string> random_files;
  // Templates of the category buttons and the asset buttons.
  Handle<Button> categorybutton;
  Handle<Button> assetbutton;
  // The watch button of the reward panel.
  Handle<Button> REWARDWATCHBTN;
  // Parents of the category buttons and of the asset buttons.
  Handle<Node> categorytransform;
  Handle<Node> assettransform;
  // The catalog document's address without its scheme: host and path; empty, none is fetched
  // (the built-in emblems stand alone).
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

  // The longest side, in pixels, that the chosen catalog picture is decoded at: the largest the
  // emblem is ever drawn (in the capture area's largest export). 0 leaves it at its own size.
  // Icons and the pictures of the list are decoded at their buttons' size on the screen.
  int picture_side = 0;
  // Bytes that the decoded catalog pictures (icons and emblems) take at most at once: a picture
  // beyond it is refused with a line in the log, and its button shows no picture.
  std::size_t picture_budget = kPictureBudget;
  static constexpr std::size_t kPictureBudget = std::size_t{512} << 20;

  // A category lists at most this many pictures: a larger Number is cut to it when the
  // catalog is read, with a line in the log.
  static constexpr int kMostPictures = 1000;
  // The catalog lists at most this many categories: the entries after them are left out when
  // it is read, with one line in the log.
  static constexpr std::size_t kMostCategories = 1000;
  // Category buttons are made at most this many a frame, so a long row grows without holding
  // up the frames.
  static constexpr std::size_t kButtonsPerFrame = 20;

  // The controller, set when its node is created (no check for an earlier one). A handle, so
  // it reads empty once that controller is gone, and an older one going leaves a newer one.
  static inline Handle<AssetManager> instance;
  // The category button that carries the chosen mark; none at start.
  static inline Handle<Node> TMPCAT;
  // Clears the statics, so that each test starts as the app does.
  static void reset_statics();

  // https while ssl holds, else http.
  const std::string& scheme() const;
  // scheme, asset base, Name, "/icon.png". Name goes in percent-encoded ("Dark%20Fire"),
  // its "/" kept.
  std::string icon_address(const Asset& a, std::string_view scheme) const;
  // scheme, asset base, Name, "/", Name, index in decimal, ".png" (Fire/Fire3.png), Name
  // encoded as for the icon.
  std::string picture_address(const Asset& a, int index, std::string_view scheme) const;

  // Frame tasks: the catalog fetch (retried over http after a failure), one category button
  // and its icon, one asset button and its picture.
  FrameTask Getassetcollection(std::string jsonurl);
  FrameTask GetImage(std::shared_ptr<Asset> a);
  FrameTask GetImageFORASSET(std::shared_ptr<Asset> a, int index);
  // A category was chosen: a locked one offers the reward panel, any other is listed.
  void Spawnassets(const std::shared_ptr<Asset>& a, const Handle<Node>& TMP);
  // True when a complete cache entry has this name; currentindex is then its position.
  bool checkcash(const std::string& name);
  // Lists a category from the cache, one button a frame, or downloads its pictures.
  FrameTask spawnasset2(std::shared_ptr<Asset> a);
  // The "Downloading" line, until the pending entry completes.
  FrameTask loading();
  // Banner switches for the screen design's controls.
  void destroybanner();
  void Requestbanner();
  // Lists the built-in category's pictures, leaving tasks, mark, panel state and cache be.
  void spawnrandom();

  // Bytes of decoded catalog pictures alive now, charged to picture_budget.
  std::size_t picture_bytes() const;
  // The listed pictures, whose textures are kept only near the list's view.
  const ListedPictures& listed_pictures() const { return listed_pictures_; }

  void on_create() override;
  void on_start() override;
  // Makes the next category buttons of a row still growing; keeps the list's textures to the
  // buttons near its view.
  void on_update() override;
  std::string type_name() const override { return "AssetManager"; }
  void dump(nlohmann::json& out) const override;

 private:
  Preferences* preferences() const;
  // The texture request of an icon or a picture, decoded to fit the button of the template
  // and charged to the budget, its file kept when asked (and left undecoded when near says
  // its button is far from the view by then); null, with an error line, without a client.
  HttpRequestPtr request_texture(const std::string& address, const Button* button,
                                 bool keep_file = false, ListedPictures::Nearness near = nullptr);
  // The picture chosen from the list: file decoded again at picture_side, or shown when there
  // is no file or it no longer decodes (the budget is spent).
  TexturePtr full_picture(const PictureFile& file, TexturePtr shown);
  // The taps of a catalog picture's button: its full picture into the logo, then the panel down.
  void add_picture_actions(Button& button, PictureFile file, std::function<TexturePtr()> shown);
  // Starts the icon tasks of the next kButtonsPerFrame entries still without a button.
  void grow_row();
  // Writes how a completed download went: "downloadded", or its error text. True if it worked.
  bool downloaded(const HttpRequest& request);
  // A catalog entry opens when it is free or its unlock key holds exactly 1.
  bool unlocked(const Asset& a) const;
  // Leaves out the entries past kMostCategories (one line), refuses the entries whose Name
  // may not stand and cuts each Number to kMostPictures, one line for each.
  void admit(assetscollection& catalog);
  // The preference keys the app keeps that a Name must not take, besides "path" and "rate":
  // the item keys of the screen's reward-locked items.
  std::vector<std::string> item_keys() const;
  void make_builtin_button();
  // Decodes random_files onto the end of randoms (nothing without the image loader).
  void decode_randoms();
  // Empties the asset list; a cache hit still listing into it stops.
  void clear_assets();
  // A clone of assetbutton under assettransform, its placeholder shown or hidden; null
  // without the template or the list.
  Node* new_asset_button(bool placeholder);
  // The two taps of an asset button: picture() into the logo, then the logo panel down.
  static void add_asset_actions(Button& button, std::function<TexturePtr()> picture);
  // scheme, asset host, "/quenmar/", Name.
  std::string category_folder(const Asset& a, std::string_view scheme) const;
  // How many picture tasks a listing starts: Number, never more than kMostPictures.
  static int picture_count(const Asset& a);

  // The budget, made at the first picture with picture_budget.
  const std::shared_ptr<PictureBudget>& budget();

  std::shared_ptr<PictureBudget> budget_;
  ListedPictures listed_pictures_;
  // The catalog entries whose category buttons are still to be made, in catalog order.
  std::deque<std::shared_ptr<Asset>> unlisted_;
  // Asset buttons made since the list was last emptied: the next one's name.
  std::size_t listed_ = 0;
  // Counts the emptyings of the list, so that a listing can tell that its list is gone.
  std::uint64_t list_version_ = 0;
};

}  // namespace brenvale
