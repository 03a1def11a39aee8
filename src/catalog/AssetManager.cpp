// The catalog: the screen start, the catalog fetch, category and asset buttons with their
// downloads, the cache, the built-in category, the download addresses and the dump.
#include "catalog/AssetManager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ads/AdsManager.hpp"
#include "catalog/CatalogName.hpp"
#include "catalog/Rezewardcontroler.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "platform/services/net/Url.hpp"
#include "remote/RemoteDocument.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {

// A sprite is dumped as the name of its texture; a missing sprite, or one without a texture,
// becomes JSON null, so an unset field still shows.
nlohmann::json sprite_json(const SpritePtr& s) {
  if (!s || !s->texture) return nullptr;
  return s->texture->name;
}

// A null entry gives JSON null, so the position of the entries after it in the dumped array is
// kept.
nlohmann::json entry_json(const std::shared_ptr<AssetManager::Asset>& a) {
  if (!a) return nullptr;
  return {{"Name", a->Name}, {"Number", a->Number}, {"locked", a->locked}};
}

// A category button's children: the lock overlay, then the chosen mark. An asset button's
// first child is its placeholder.
constexpr std::size_t kLockOverlay = 0;
constexpr std::size_t kChosenMark = 1;
constexpr std::size_t kPlaceholder = 0;
// At most this many complete entries stay cached.
constexpr std::size_t kCacheSize = 5;

// A null node and an index with no child are both ignored, so callers can pass what a handle
// yields even after its button was removed.
void show_child(Node* node, std::size_t index, bool on) {
  if (!node) return;
  if (Node* c = node->child(index)) c->set_active(on);
}

void set_picture(Node& button, TexturePtr texture) {
  if (auto* view = button.get_component<RawImageView>()) view->set_texture(std::move(texture));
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

void AssetManager::on_start() {
  if (AdsManager::instance) AdsManager::instance->loadBanner();
  if (REWARDWATCHBTN)
    REWARDWATCHBTN->add_listener([] {
      // The instance is looked up when the button is tapped, not when the listener is added, so an
      // ads manager created later is still found.
      if (AdsManager::instance) AdsManager::instance->UserChoseToWatchAd();
    });
  // The built-in button is cloned before the fetch starts, so its category can be opened while the
  // catalog is still loading or if it never arrives.
  make_builtin_button();
  if (!AssetsUrl.empty()) start_task(Getassetcollection(https + AssetsUrl));
}

void AssetManager::make_builtin_button() {
  if (!categorybutton || !categorytransform) return;
  Node& node = categorybutton->node().instantiate(*categorytransform);
  node.set_name("Builtin");
  Button* button = node.get_component<Button>();
  // The listener belongs to the button, not to this controller, so it holds a handle and tests it
  // instead of keeping a bare this.
  Handle<AssetManager> self = this;
  button->add_listener([self] {
    if (self) self->spawnrandom();
  });
  set_picture(node, Randomicon ? Randomicon->texture : nullptr);
  // The built-in category has no catalog entry and no unlock key, so its overlay is taken off at
  // once.
  show_child(&node, kLockOverlay, false);
  button->add_listener([] {
    if (AnimationManager::instance) AnimationManager::instance->logopanelup();
  });
}

// The first attempt uses the address it is given; after a failed request the task switches ssl
// off, starts a successor over http from AssetsUrl and ends. Because scheme() reads the same
// switch, icons and pictures requested afterwards go over http too. The wait for the next frame
// keeps a request that fails at once from starting its successor within the same frame.
FrameTask AssetManager::Getassetcollection(std::string jsonurl) {
  HttpClient* client = engine()->service<HttpClient>();
  if (!client) {
    log().error("no HTTP client: the catalog is not fetched");
    co_return;
  }
  HttpRequestPtr request = client->get_text(jsonurl);
  co_await request->wait();
  if (!RemoteDocument::arrived(*request, log())) {
    co_await NextFrame{};
    ssl = false;
    start_task(Getassetcollection(http + AssetsUrl));
    co_return;
  }
  std::optional<assetscollection> document =
      RemoteDocument::read<assetscollection>(*request, "catalog " + jsonurl, log());
  // A document that arrived but could not be read ends the fetch without another attempt, and
  // colec keeps what it held before.
  if (!document) co_return;
  // The limits are applied before the document is stored, so colec, the buttons and the dump see
  // the same admitted entries. This may empty the list, which is why the test for emptiness comes
  // after it and before front() is used.
  admit(*document);
  colec = std::move(*document);
  if (colec->assets.empty()) co_return;
  log().log(colec->assets.front()->Name);
  // The row grows by kButtonsPerFrame a frame, from the frame step: a choice that stops this
  // controller's tasks does not stop it.
  unlisted_.assign(colec->assets.begin(), colec->assets.end());
  grow_row();
}

void AssetManager::on_update() {
  if (!unlisted_.empty()) grow_row();
  // Every listed picture came through a request, which made the budget.
  if (assettransform && budget_) listed_pictures_.update(*assettransform, budget_, log());
}

// Entries leave the queue from the front, so buttons are started in catalog order. With 45
// entries, three calls start 20, 20 and 5 icon tasks, and the queue is then empty.
void AssetManager::grow_row() {
  for (std::size_t made = 0; made < kButtonsPerFrame && !unlisted_.empty(); ++made) {
    std::shared_ptr<Asset> entry = std::move(unlisted_.front());
    unlisted_.pop_front();
    start_task(GetImage(std::move(entry)));
  }
}

// The steps run in order: the list is cut to its limit, then names are refused, then Numbers are
// cut. Entries beyond the limit are gone before any name is judged, so they do not fill the places
// of refused ones: 1005 entries with 3 refused among the first 1000 leave 997.
void AssetManager::admit(assetscollection& catalog) {
  if (catalog.assets.size() > kMostCategories) {
    log().error("catalog: " + std::to_string(catalog.assets.size()) + " entries, the first " +
                std::to_string(kMostCategories) + " are listed");
    catalog.assets.resize(kMostCategories);
  }
  // An entry's Name doubles as its unlock key in the preferences (see unlocked), so a name equal
  // to a key used for something else would read that value as its own lock state. The keys are
  // gathered once, ahead of the loop over the entries.
  const std::vector<std::string> taken = item_keys();
  std::erase_if(catalog.assets, [&](const std::shared_ptr<Asset>& a) {
    std::optional<std::string> why = CatalogName::refusal(a->Name, taken);
    if (why) log().error("catalog entry " + CatalogName::quoted(a->Name) + " refused: " + *why);
    return why.has_value();
  });
  for (const auto& a : catalog.assets) {
    if (a->Number <= kMostPictures) continue;
    log().error("catalog entry " + CatalogName::quoted(a->Name) + ": Number " +
                std::to_string(a->Number) + " cut to " + std::to_string(kMostPictures));
    a->Number = kMostPictures;
  }
}

// The keys are read from the screen tree as it stands at the call, so an item added to the screen
// later is not covered. Items with an empty key are left out.
std::vector<std::string> AssetManager::item_keys() const {
  std::vector<std::string> keys;
  engine()->screen_root().visit([&](Node& n) {
    if (auto* item = n.get_component<Rezewardcontroler>()) {
      std::string key = item->item_key();
      if (!key.empty()) keys.push_back(std::move(key));
    }
  });
  return keys;
}

FrameTask AssetManager::GetImage(std::shared_ptr<Asset> a) {
  log().log(icon_address(*a, https));
  if (!categorybutton || !categorytransform) co_return;
  // The button is cloned before the download, so its place in the row does not depend on how fast
  // its icon arrives. It is held by handle because the task spans many frames in which the node
  // may be destroyed; that is why the handle is tested again after each wait before it is used.
  Handle<Node> button = &categorybutton->node().instantiate(*categorytransform);
  button->set_name(a->Name);  // scripts find a category by its name
  HttpRequestPtr request = request_texture(icon_address(*a, scheme()), categorybutton.get());
  if (!request) co_return;
  co_await request->wait();
  if (!downloaded(*request)) co_return;
  co_await NextFrame{};
  TexturePtr icon = request->texture();
  if (!button) co_return;
  // The lock is read after the download has finished, so an unlock stored in the meantime is
  // respected.
  if (unlocked(*a)) show_child(button.get(), kLockOverlay, false);
  co_await NextFrame{};
  if (!button) co_return;
  set_picture(*button, icon);
  co_await NextFrame{};
  if (!button) co_return;
  Handle<AssetManager> self = this;
  // The listener shares the catalog entry but holds the controller and its own button by handle,
  // so it keeps neither of them alive.
  button->get_component<Button>()->add_listener([self, a, button] {
    if (self) self->Spawnassets(a, button);
  });
  co_await NextFrame{};
  if (!button) co_return;
  button->get_component<Button>()->add_listener([] {
    if (AnimationManager::instance) AnimationManager::instance->logopanelup();
  });
  co_await NextFrame{};
}

// The list is emptied before the lock is examined, so a locked tap clears it as well, while
// downloads already running go on. An unlocked tap stops this controller's tasks first and starts
// its own listing last; in the other order the new listing would be stopped too.
void AssetManager::Spawnassets(const std::shared_ptr<Asset>& a, const Handle<Node>& TMP) {
  if (!a) return;
  clear_assets();
  if (!unlocked(*a)) {
    // The entry and its button are left with the ads manager, so the reward can be tied to the
    // category that was tapped.
    AdsManager::temp = a;
    AdsManager::TMPLOCK = TMP;
    Uimanager* ui = engine()->find_component<Uimanager>();
    if (ui && ui->rewardpanel) ui->rewardpanel->set_active(true);
    return;
  }
  stop_all_tasks();
  show_child(TMP.get(), kChosenMark, true);
  // Tapping the category that is already marked must not hide the mark just shown, hence the
  // comparison with the previous button.
  if (TMPCAT && TMPCAT != TMP) show_child(TMPCAT.get(), kChosenMark, false);
  TMPCAT = TMP;
  start_task(spawnasset2(a));
}

// The search runs from the oldest entry and stops at the first match. On a miss currentindex keeps
// its old value, so it may be used only right after a true result.
bool AssetManager::checkcash(const std::string& name) {
  for (std::size_t i = 0; i < assetscash.size(); ++i) {
    if (assetscash[i]->Name == name && assetscash[i]->finiched) {
      currentindex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

FrameTask AssetManager::spawnasset2(std::shared_ptr<Asset> a) {
  Backevent::STATUS = Backevent::CATEGORYOPENNED;
  if (checkcash(a->Name)) {
    if (loadingText) loadingText->set_text("");
    // The entry itself is held, not its position: the listing spans many frames, and its pictures
    // stay alive even if the entry leaves the cache or currentindex changes meanwhile.
    std::shared_ptr<Assetcash> hit = assetscash[static_cast<std::size_t>(currentindex)];
    // A locked tap or the built-in category empties the list without stopping this task:
    // the listing then ends, so the list shows only what was chosen last.
    const std::uint64_t list = list_version_;
    for (std::size_t i = 0; i < hit->Texturelist.size() && list == list_version_; ++i) {
      TexturePtr texture = hit->Texturelist[i];
      // A picture without a file gets null here; a tap then uses the texture already listed.
      PictureFile file = i < hit->files.size() ? hit->files[i] : nullptr;
      Handle<Node> button = new_asset_button(false);
      if (button) {
        listed_pictures_.add(*button);
        set_picture(*button, texture);
        listed_pictures_.attach(*button, {hit, &hit->Texturelist}, i, file);
      }
      co_await NextFrame{};
      // The frame in between may have emptied the list, so both the button and the list version
      // are tested again before the taps are added.
      if (button && list == list_version_)
        add_picture_actions(*button->get_component<Button>(), std::move(file),
                            [texture] { return texture; });
    }
    co_return;
  }
  // The new entry must be in place before the tasks below start, since they reach it through this
  // member. Its finiched starts false, which keeps the "Downloading" line and the wait below from
  // ending at once.
  tempassetcash = std::make_shared<Assetcash>();
  tempassetcash->Name = a->Name;
  start_task(loading());
  const int count = picture_count(*a);
  // Pictures are numbered from 1, so a Number of 3 starts tasks for 1, 2 and 3. They run side by
  // side and may complete in a different order.
  for (int index = 1; index <= count; ++index) start_task(GetImageFORASSET(a, index));
  co_await Until{[this] { return tempassetcash && tempassetcash->finiched; }};
  // The oldest entry goes before the new one is added: with five cached, one is erased and the
  // sixth brings the count back to five. Hits do not move an entry, so age counts from when it was
  // cached, not from its last use.
  if (assetscash.size() >= kCacheSize) assetscash.erase(assetscash.begin());
  assetscash.push_back(tempassetcash);
}

// A task whose button was removed (a locked tap or the built-in category emptied the list)
// still hands its picture and, as the last number, the completion to the pending entry, so
// the entry is cached whole and the "Downloading" line ends; it only leaves the button be.
FrameTask AssetManager::GetImageFORASSET(std::shared_ptr<Asset> a, int index) {
  // The button is made before the first wait, so the buttons stand in picture order even though
  // the downloads finish in their own order.
  Handle<Node> button = new_asset_button(true);
  ListedPictures::Nearness near = button ? listed_pictures_.add(*button) : nullptr;
  if (tempassetcash) tempassetcash->finiched = false;
  // scheme() returns a reference to a member chosen by ssl; the copy fixes the choice before the
  // wait, so a switch to http during it does not alter this address.
  std::string chosen_scheme = scheme();
  co_await Seconds{0.1};
  HttpRequestPtr request = request_texture(picture_address(*a, index, chosen_scheme),
                                           assetbutton.get(), true, std::move(near));
  if (!request) co_return;
  co_await request->wait();
  if (!downloaded(*request)) co_return;
  co_await NextFrame{};
  TexturePtr picture = request->texture();
  PictureFile file = request->result().bytes;
  co_await NextFrame{};
  // Where the picture lies in the entry, so that its button can give back its texture there.
  ListedPictures::Textures kept;
  std::size_t place = 0;
  if (tempassetcash) {
    // The size before the push is the index the picture is about to take. If picture 3 arrives
    // first it gets place 0, so place must not be derived from index. Texture and file are pushed
    // with no wait between them, which keeps both vectors aligned.
    place = tempassetcash->Texturelist.size();
    tempassetcash->Texturelist.push_back(picture);
    tempassetcash->files.push_back(file);
    kept = {tempassetcash, &tempassetcash->Texturelist};
  }
  if (button) {
    co_await NextFrame{};
    if (button) show_child(button.get(), kPlaceholder, false);
    co_await NextFrame{};
    // From here the view is held by a handle of its own, since the button may vanish in any of the
    // frames between these steps.
    Handle<RawImageView> view = button ? button->get_component<RawImageView>() : nullptr;
    co_await NextFrame{};
    if (view) view->set_texture(picture);
    co_await NextFrame{};
    if (button) {
      if (kept) listed_pictures_.attach(*button, std::move(kept), place, file);
      // The listed texture is read from the view at the tap instead of being captured, so this
      // listener does not itself keep the texture in memory.
      add_picture_actions(*button->get_component<Button>(), std::move(file),
                          [view]() -> TexturePtr { return view ? view->texture() : nullptr; });
    }
  }
  // The comparison uses the same capped count as the loop that started the tasks. For a Number of
  // 1500 the last task is 1000, and comparing with Number itself would never match.
  if (index == picture_count(*a) && tempassetcash) tempassetcash->finiched = true;
}

// Completion is tested once per round of three lines, each shown for half a second, so the text
// can stay up to about 1.5 seconds after the entry is complete.
FrameTask AssetManager::loading() {
  for (;;) {
    if (tempassetcash && tempassetcash->finiched) {
      if (loadingText) loadingText->set_text("");
      co_return;
    }
    for (const char* line : {"Downloading .", "Downloading ..", "Downloading ..."}) {
      if (loadingText) loadingText->set_text(line);
      co_await Seconds{0.5};
    }
  }
}

void AssetManager::destroybanner() {
  if (AdsManager::instance) AdsManager::instance->destroyBanenner();
}

void AssetManager::Requestbanner() {
  if (AdsManager::instance) AdsManager::instance->loadBanner();
}

// Emptying random_files makes later calls add nothing, so no picture is decoded twice. Without the
// loader the names stay, and a later call can still decode them.
void AssetManager::decode_randoms() {
  auto* loader = engine() ? engine()->service<ImageFileLoader>() : nullptr;
  if (!loader) return;
  for (const std::string& file : random_files) randoms.push_back(Sprite::whole(loader->load(file)));
  random_files.clear();
}

// Emptying the list also ends a cached listing still in progress, so its buttons do not mix with
// these. A null sprite takes neither a button nor a number, so the names run on without gaps.
void AssetManager::spawnrandom() {
  clear_assets();
  decode_randoms();
  for (const SpritePtr& sprite : randoms) {
    if (!sprite) continue;
    Node* button = new_asset_button(false);
    // A missing template or list would fail for the remaining sprites as well, so the loop ends
    // here.
    if (!button) return;
    TexturePtr texture = sprite->texture;
    set_picture(*button, texture);
    // These pictures have no downloaded file to decode again, so the tap hands the listed texture
    // straight to the logo.
    add_asset_actions(*button->get_component<Button>(), [texture] { return texture; });
  }
}

HttpRequestPtr AssetManager::request_texture(const std::string& address, const Button* button,
                                             bool keep_file, ListedPictures::Nearness near) {
  HttpClient* client = engine()->service<HttpClient>();
  if (!client) {
    log().error("no HTTP client: " + address + " is not downloaded");
    return nullptr;
  }
  // The size comes from the template's rectangle on the screen, not from the clone's. Each side is
  // rounded up, so 120.4 by 80 asks for 121 by 80 and a fraction of a pixel is not lost.
  const Rect shown = button ? button->node().rect().screen_rect() : Rect{};
  return client->get_texture(
      address, {static_cast<int>(std::ceil(shown.width)), static_cast<int>(std::ceil(shown.height)),
                budget(), keep_file, std::move(near)});
}

// Nothing is remembered between calls: each one with a file decodes it anew and charges the
// budget, and the result lives as long as someone holds it. A failed decode is logged and the
// smaller listed picture stands in.
TexturePtr AssetManager::full_picture(const PictureFile& file, TexturePtr shown) {
  if (!file) return shown;
  DecodedImage image = ImageCodec::decode(
      *file, {ImageCodec::kDefaultMaxPixels, picture_side, picture_side, budget()});
  if (!image) {
    log().error(image.error());
    return shown;
  }
  return *image;
}

void AssetManager::add_picture_actions(Button& button, PictureFile file,
                                       std::function<TexturePtr()> shown) {
  Handle<AssetManager> self = this;
  add_asset_actions(button, [self, file = std::move(file), shown = std::move(shown)] {
    // shown is called at the tap, before the decode, so the fallback is at hand. If the controller
    // is gone, the listed picture is used as it is.
    return self ? self->full_picture(file, shown()) : shown();
  });
}

// The limit is read once, when the budget is made; changing picture_budget after that has no
// effect on it. Requests and full-size decodes share this one object, so they draw on the same
// limit.
const std::shared_ptr<PictureBudget>& AssetManager::budget() {
  if (!budget_) budget_ = std::make_shared<PictureBudget>(picture_budget);
  return budget_;
}

std::size_t AssetManager::picture_bytes() const {
  return budget_ ? budget_->used() : 0;
}

bool AssetManager::downloaded(const HttpRequest& request) {
  if (!request.ok()) {
    log().error(request.error());
    return false;
  }
  log().log("downloadded");
  return true;
}

Preferences* AssetManager::preferences() const {
  return engine()->service<Preferences>();
}

// A key that is absent reads as 0 and leaves the entry locked, as does any other value but 1.
// Without the preferences service a locked entry stays locked.
bool AssetManager::unlocked(const Asset& a) const {
  if (!a.locked) return true;
  Preferences* prefs = preferences();
  return prefs && prefs->get_int(a.Name, 0) == 1;
}

// These steps belong together: the nodes go, their records go, naming starts again at Asset1, and
// the new version tells a suspended listing to stop. The version moves even when there is no list
// node.
void AssetManager::clear_assets() {
  if (assettransform) assettransform->destroy_children();
  listed_pictures_.clear();
  listed_ = 0;
  ++list_version_;
}

int AssetManager::picture_count(const Asset& a) {
  return std::min(a.Number, kMostPictures);
}

// The scene tree owns the clone. A caller that waits a frame must keep it as a handle, because
// clear_assets can destroy it in between.
Node* AssetManager::new_asset_button(bool placeholder) {
  if (!assetbutton || !assettransform) return nullptr;
  Node& node = assetbutton->node().instantiate(*assettransform);
  // Named by place in the list, so scripts can find each one.
  node.set_name("Asset" + std::to_string(++listed_));
  show_child(&node, kPlaceholder, placeholder);
  return &node;
}

void AssetManager::add_asset_actions(Button& button, std::function<TexturePtr()> picture) {
  button.add_listener([picture = std::move(picture)] {
    // picture() is called only when there is a logo to receive it, so a tap without one does not
    // cost a full-size decode.
    if (Uimanager::instance && Uimanager::instance->mainLogo)
      Uimanager::instance->mainLogo->set_texture(picture());
  });
  button.add_listener([] {
    if (AnimationManager::instance) AnimationManager::instance->logopaneldown();
  });
}

const std::string& AssetManager::scheme() const {
  return ssl ? https : http;
}

std::string AssetManager::category_folder(const Asset& a, std::string_view scheme) const {
  std::string address(scheme);
  address += asset_host;
  address += "/quenmar/";
  address += Url::encode_path(a.Name);
  return address;
}

std::string AssetManager::icon_address(const Asset& a, std::string_view scheme) const {
  return category_folder(a, scheme) + "/icon.png";
}

// The encoded name appears twice, as folder and as file stem: "Dark Fire" with index 3 ends in
// /quenmar/Dark%20Fire/Dark%20Fire3.png.
std::string AssetManager::picture_address(const Asset& a, int index,
                                          std::string_view scheme) const {
  return category_folder(a, scheme) + "/" + Url::encode_path(a.Name) + std::to_string(index) +
         ".png";
}

// A catalog not yet read is dumped as null, while one that was read but holds no entries gives an
// empty array, so the two can be told apart.
void AssetManager::dump(nlohmann::json& out) const {
  if (colec) {
    auto& entries = out["colec"]["assets"] = nlohmann::json::array();
    for (const auto& a : colec->assets) entries.push_back(entry_json(a));
  } else {
    out["colec"] = nullptr;
  }
  DumpFields(out)
      .field("Randomicon", sprite_json(Randomicon))
      .field("loadingText", loadingText)
      .field("categorybutton", categorybutton)
      .field("assetbutton", assetbutton)
      .field("REWARDWATCHBTN", REWARDWATCHBTN)
      .field("categorytransform", categorytransform)
      .field("assettransform", assettransform)
      .field("AssetsUrl", AssetsUrl)
      .field("asset_host", asset_host)
      .field("http", http)
      .field("https", https)
      .field("tempassetcash", cache_json(tempassetcash))
      .field("currentindex", currentindex)
      .field("ssl", ssl)
      .field("TMPCAT", TMPCAT)
      .field("picture_side", picture_side)
      .field("picture_budget", picture_budget)
      .field("picture_bytes", picture_bytes());
  // Decoded sprites come first and the files still waiting follow, so the array covers the whole
  // built-in category before and after decoding; randoms_decoded tells how many of its items are
  // decoded.
  auto& pictures = out["randoms"] = nlohmann::json::array();
  for (const auto& s : randoms) pictures.push_back(sprite_json(s));
  // Named as their textures will be, by file name.
  for (const auto& f : random_files)
    pictures.push_back(std::filesystem::path(f).filename().string());
  out["randoms_decoded"] = randoms.size();
  auto& cache = out["assetscash"] = nlohmann::json::array();
  for (const auto& c : assetscash) cache.push_back(cache_json(c));
}

}  // namespace brenvale
