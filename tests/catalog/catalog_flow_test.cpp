// The catalog against the project's own asset server on 127.0.0.1 (plain HTTP, so every
// start goes through the fall-back from https), a real preferences file and the simulated
// advert network: category buttons and icons, picture downloads, the cache, the built-in
// category, the locks and the reward hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsManager.hpp"
#include "app/design/editor/GridLayout.hpp"
#include "catalog/AssetManager.hpp"
#include "catalog/Rezewardcontroler.hpp"
#include "platform/core/DebugLog.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/adsdk/SimulatedAdNetwork.hpp"
#include "platform/services/data/Preferences.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "screens/AnimationManager.hpp"
#include "screens/Backevent.hpp"
#include "support/FramesUntil.hpp"
#include "support/PictureBomb.hpp"
#include "support/SampleDocuments.hpp"
#include "support/ServedSite.hpp"
#include "support/TempDir.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr const char* kTwoFree =
    R"({"assets":[{"Name":"Fire","Number":3},{"Name":"Bolt","Number":6,"locked":false}]})";

void reset_all_statics() {
  AssetManager::reset_statics();
  AdsManager::reset_statics();
  Uimanager::reset_statics();
  AnimationManager::reset_statics();
  Backevent::reset_statics();
}

// "Fire", 2: the path of Fire's second picture on the sample site.
std::string picture_path(const std::string& name, int number) {
  return "/quenmar/" + name + "/" + name + std::to_string(number) + ".png";
}

// The categories these tests choose, with as many pictures as they need: small pictures of
// their own, each of a colour no other has, so a test tells them apart whatever the sample
// catalog holds.
void write_categories(const test_support::ServedSite& site) {
  const std::pair<const char*, int> kCategories[] = {{"Fire", 8},   {"Bolt", 6},    {"Star", 6},
                                                     {"Shield", 5}, {"Wolf", 6},    {"Bomb", 4},
                                                     {"Trophy", 5}, {"Gamepad", 8}, {"Frost", 4}};
  std::uint8_t shade = 0;
  for (const auto& [name, number] : kCategories) {
    for (int i = 0; i <= number; ++i) {
      Texture picture(8, 8);
      picture.fill({static_cast<std::uint8_t>(40 + 3 * shade), 90, 200, 255});
      ++shade;
      const std::string folder = std::string("quenmar/") + name + "/";
      site.write_png(i == 0 ? folder + "icon.png" : picture_path(name, i).substr(1), picture);
    }
  }
}

// The catalog's screen as a design wires it, with the editor, panel flow and advert
// controllers it talks to, and a reward-locked item.
struct CatalogWorld : ::testing::Test {
  // The sample site, copied. The server turns the TLS hello of an https attempt away at once,
  // so the fall-back to http is quick.
  test_support::ServedSite site{test_support::sample_server_dir()};
  TempDir data;
  SimulatedAdNetwork network{[] {
    AdNetworkBehavior b;
    b.load_delay_seconds = 0.1;
    b.fullscreen_seconds = 0.5;
    return b;
  }()};
  std::unique_ptr<Engine> engine;
  std::string catalog_host;
  std::string catalog_path = "/catalog.json";
  bool item_locked = true;
  // The asset list in a scroll view of this size, laid out in two columns a step apart; none
  // (the default) lists it under a plain node, wholly in view.
  Vec2 list_view{0, 0};
  float list_step = 0;

  CatalogWorld() {
    reset_all_statics();
    write_categories(site);
  }
  ~CatalogWorld() override {
    engine.reset();
    reset_all_statics();
  }

  // Starts the screen (again, like a restart, when called twice) with a fresh engine.
  void start(const std::string& catalog = kTwoFree) {
    site.write("catalog.json", catalog);
    engine.reset();
    reset_all_statics();
    engine = std::make_unique<Engine>(EngineOptions{.width = 400, .height = 300});
    auto http = std::make_shared<HttpClient>();
    engine->provide(http);
    engine->add_poller<HttpClient>(http, [](HttpClient& h) { h.poll(); });
    engine->provide(std::make_shared<Preferences>(data.file("preferences.sqlite")));
    auto ads = std::shared_ptr<SimulatedAdNetwork>(&network, [](SimulatedAdNetwork*) {});
    engine->provide<AdSdk>(ads);
    engine->add_poller<SimulatedAdNetwork>(ads, [e = engine.get()](SimulatedAdNetwork& n) {
      n.poll(e->clock().frame() * Clock::kDefaultStep);
    });
    std::string host = catalog_host.empty() ? site.address() : catalog_host;
    engine->register_screen(0, "catalog", [this, host](Node& root) { build(root, host); });
    engine->load_screen(0);
    frames(1);
  }

  void build(Node& root, const std::string& host) {
    Node& canvas = root.create_child("Canvas");
    canvas.add_component<Canvas>();
    Node& templates = canvas.create_child("Templates");
    templates.set_active(false);
    Node& category = templates.create_child("Category");
    category.add_component<RawImageView>();
    category.add_component<Button>();
    category.create_child("Lock");
    category.create_child("Chosen").set_active(false);
    Node& asset = templates.create_child("Asset");
    asset.add_component<RawImageView>();
    asset.add_component<Button>();
    asset.create_child("Placeholder");
    Node& lock_button = templates.create_child("LockButton");
    lock_button.add_component<Button>();

    Node& panel = canvas.create_child("RewardPanel");
    panel.create_child("Card").create_child("Watch").add_component<Button>();
    panel.set_active(false);
    Node& logo_panel = canvas.create_child("LogoPanel");

    auto& ui = canvas.create_child("Editor").add_component<Uimanager>();
    ui.mainLogo = &canvas.create_child("Logo").add_component<RawImageView>();
    ui.rewardpanel = &panel;
    canvas.create_child("Flow").add_component<AnimationManager>().logopanel = &logo_panel;
    canvas.create_child("Backevent").add_component<Backevent>();

    auto& c = canvas.create_child("Catalog").add_component<AssetManager>();
    c.categorybutton = category.get_component<Button>();
    c.assetbutton = asset.get_component<Button>();
    c.categorytransform = &canvas.create_child("Categories");
    c.assettransform = list_view.x > 0 ? &GridLayout::scroll_grid(canvas, {0, 0}, list_view, false,
                                                                  {list_step, list_step}, 2)
                                       : &canvas.create_child("Assets");
    c.loadingText = &canvas.create_child("Loading").add_component<TextView>();
    c.REWARDWATCHBTN = panel.find("Card/Watch")->get_component<Button>();
    c.AssetsUrl = host + catalog_path;
    c.asset_host = site.address();
    for (const char* name : {"gem1", "gem2", "gem3"}) {
      auto t = std::make_shared<Texture>(2, 2);
      t->name = name;
      c.randoms.push_back(Sprite::whole(t));
    }
    auto icon = std::make_shared<Texture>(2, 2);
    icon->name = "dice";
    c.Randomicon = Sprite::whole(icon);

    Node& item = canvas.create_child("Item");
    auto picture = std::make_shared<Texture>(2, 2);
    picture->name = "crown";
    item.add_component<ImageView>().set_sprite(Sprite::whole(picture));
    auto& lock = item.add_component<Rezewardcontroler>();
    lock.locked = item_locked;
    lock.lockedbutton = &lock_button;

    root.create_child("Ads").add_component<AdsManager>().units = {"c", "b", "i", "rewarded"};
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame();
  }
  bool frames_until(const std::function<bool()>& done) {
    return test_support::frames_until(*engine, done);
  }
  AssetManager& catalog() { return *AssetManager::instance; }
  Node& node(const std::string& path) { return *engine->find("Canvas/" + path); }
  Node& category(const std::string& name) { return node("Categories/" + name); }
  bool ready(const std::string& name) {
    Node* n = engine->find("Canvas/Categories/" + name);
    return n && n->get_component<Button>()->listener_count() == 2;
  }
  void start_ready(const std::string& doc = kTwoFree, const Lines& names = {"Fire", "Bolt"}) {
    start(doc);
    ASSERT_TRUE(frames_until([&] {
      for (const auto& n : names)
        if (!ready(n)) return false;
      return true;
    }));
  }
  void choose(const std::string& name) { category(name).get_component<Button>()->click(); }
  Lines names(const std::string& parent) {
    Lines out;
    node(parent).for_each_child([&](Node& c) { out.push_back(c.name()); });
    return out;
  }
  std::vector<Node*> asset_buttons() {
    std::vector<Node*> out;
    catalog().assettransform->for_each_child([&](Node& c) { out.push_back(&c); });
    return out;
  }
  int pictures_shown() {
    int n = 0;
    for (Node* b : asset_buttons()) n += b->get_component<RawImageView>()->texture() != nullptr;
    return n;
  }
  TexturePtr picture_of(Node* button) { return button->get_component<RawImageView>()->texture(); }
  std::shared_ptr<AssetManager::Assetcash> cached(const std::string& name) {
    for (const auto& c : catalog().assetscash)
      if (c->Name == name) return c;
    return nullptr;
  }
  bool lock_shown(const std::string& name) { return category(name).child(0)->active_self(); }
  bool mark_shown(const std::string& name) { return category(name).child(1)->active_self(); }
  std::string loading_line() { return node("Loading").get_component<TextView>()->text(); }
  Preferences& prefs() { return *engine->service<Preferences>(); }
};

TEST_F(CatalogWorld, TheScreenStartFallsBackToHttpAndListsTheBuiltInCategoryFirst) {
  start();
  // The built-in button exists at once; the catalog's come after the failed https attempt.
  EXPECT_EQ(names("Categories"), Lines{"Builtin"});
  EXPECT_FALSE(node("Categories/Builtin").child(0)->active_self());
  ASSERT_TRUE(frames_until([&] { return node("Categories").child_count() == 3; }));
  EXPECT_EQ(names("Categories"), (Lines{"Builtin", "Fire", "Bolt"}));
  EXPECT_FALSE(catalog().ssl);
  ASSERT_TRUE(frames_until([&] { return ready("Fire") && ready("Bolt"); }));
  EXPECT_EQ(site.gets(),
            (Lines{"/catalog.json", "/quenmar/Fire/icon.png", "/quenmar/Bolt/icon.png"}));
  // The https attempt's error, then the first Name and the icon lines in their https form.
  std::vector<LogLine> log = engine->log().lines();
  ASSERT_GE(log.size(), 6u);
  auto at = std::find_if(log.begin(), log.end(), [](const LogLine& l) { return l.error; });
  ASSERT_NE(at, log.end());
  Lines after;
  for (auto it = at + 1; it != log.end(); ++it)
    if (!it->text.starts_with("HandleRewarded")) after.push_back(it->text);
  std::string base = "https://" + site.address() + "/quenmar/";
  EXPECT_EQ(after, (Lines{"Fire", base + "Fire/icon.png", base + "Bolt/icon.png", "downloadded",
                          "downloadded"}));
  EXPECT_FALSE(lock_shown("Fire"));
  EXPECT_NE(category("Fire").get_component<RawImageView>()->texture(), nullptr);
}

TEST_F(CatalogWorld, IconStepsComeOneFrameApartAfterTheDownload) {
  start(R"({"assets":[{"Name":"Fire","Number":3}]})");
  ASSERT_TRUE(frames_until([&] { return engine->log().contains("downloadded"); }));
  // Logged in this frame; the lock goes in the next one, the icon one later, then each
  // listener in a frame of its own.
  Button& fire = *category("Fire").get_component<Button>();
  EXPECT_TRUE(lock_shown("Fire"));
  frames(1);
  EXPECT_FALSE(lock_shown("Fire"));
  EXPECT_EQ(category("Fire").get_component<RawImageView>()->texture(), nullptr);
  frames(1);
  EXPECT_NE(category("Fire").get_component<RawImageView>()->texture(), nullptr);
  EXPECT_EQ(fire.listener_count(), 0u);
  frames(1);
  EXPECT_EQ(fire.listener_count(), 1u);
  frames(1);
  EXPECT_EQ(fire.listener_count(), 2u);
}

TEST_F(CatalogWorld, ACategoryDownloadsItsPicturesIntoButtonsMadeAtOnceInNumberOrder) {
  start_ready();
  std::size_t before = site.gets().size();
  choose("Fire");
  EXPECT_EQ(Backevent::STATUS, Backevent::CATEGORYOPENNED);
  EXPECT_EQ(names("Assets"), (Lines{"Asset1", "Asset2", "Asset3"}));
  for (Node* b : asset_buttons()) EXPECT_TRUE(b->child(0)->active_self());
  EXPECT_EQ(loading_line(), "Downloading .");
  EXPECT_TRUE(mark_shown("Fire"));
  EXPECT_EQ(AssetManager::TMPCAT.get(), &category("Fire"));
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  Lines gets = site.gets();
  gets.erase(gets.begin(), gets.begin() + static_cast<long>(before));
  std::sort(gets.begin(), gets.end());
  EXPECT_EQ(gets, (Lines{"/quenmar/Fire/Fire1.png", "/quenmar/Fire/Fire2.png",
                         "/quenmar/Fire/Fire3.png"}));
  ASSERT_TRUE(frames_until([&] { return pictures_shown() == 3; }));
  EXPECT_EQ(cached("Fire")->Texturelist.size(), 3u);
  // The line notices completion at the top of its next 1.5 s cycle.
  ASSERT_TRUE(frames_until([&] { return loading_line().empty(); }));

  // A tap puts the button's picture into the logo and lowers the panel, every time.
  Node& second = *asset_buttons()[1];
  for (int i = 0; i < 2; ++i) {
    Backevent::STATUS = Backevent::CATEGORYOPENNED;
    second.get_component<Button>()->click();
    EXPECT_TRUE(site.shows(Uimanager::instance->mainLogo->texture(), picture_path("Fire", 2)));
    EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  }
}

// Pictures of 64 x 64 listed in buttons of 16 x 16: each button gets its own picture, made at
// its size, and a tap puts that picture at full size (picture_side, or its own size) into the
// logo, from a listing and from the cache alike.
TEST_F(CatalogWorld, ListedPicturesAreMadeAtTheirButtonsSizeAndTheChosenOneAtFullSize) {
  constexpr int kSide = 64, kButton = 16, kCount = 4;
  for (int n = 1; n <= kCount; ++n) {
    Texture picture(kSide, kSide);
    picture.fill({static_cast<std::uint8_t>(50 * n), 20, 200, 255});
    site.write_png(picture_path("Fire", n).substr(1), picture);
  }
  const std::pair<int, int> kCases[] = {{48, 48}, {0, kSide}, {200, kSide}};
  for (const auto& [picture_side, full] : kCases) {
    SCOPED_TRACE(picture_side);
    start(R"({"assets":[{"Name":"Fire","Number":4}]})");
    node("Templates/Asset").rect().set_size_delta({kButton, kButton});
    catalog().picture_side = picture_side;
    ASSERT_TRUE(frames_until([&] { return ready("Fire"); }));
    for (bool from_cache : {false, true}) {
      SCOPED_TRACE(from_cache);
      choose("Fire");
      ASSERT_TRUE(frames_until([&] { return pictures_shown() == kCount && cached("Fire"); }));
      frames(2 * kCount);  // a listing from the cache makes a button a frame
      std::vector<Node*> buttons = asset_buttons();
      ASSERT_EQ(buttons.size(), static_cast<std::size_t>(kCount));
      for (int n = 1; n <= kCount; ++n) {
        Node* button = buttons[static_cast<std::size_t>(n - 1)];
        TexturePtr shown = picture_of(button);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width(), kButton);
        if (!from_cache) {
          EXPECT_EQ(shown->pixel(kButton / 2, kButton / 2).r, 50 * n) << n;
        }
        button->get_component<Button>()->click();
        TexturePtr logo = Uimanager::instance->mainLogo->texture();
        ASSERT_TRUE(logo);
        EXPECT_EQ(logo->width(), full);
        EXPECT_EQ(logo->height(), full);
        EXPECT_EQ(logo->pixel(full / 2, full / 2), shown->pixel(kButton / 2, kButton / 2)) << n;
      }
    }
  }
}

// A list longer than its view: only the buttons in view or within a view's height of it hold
// textures (made at their size), the others have their picture in without one; scrolling far
// gives textures back and brings them again, each button's own picture, and a tap still puts
// the full picture into the logo, from a button with its texture or without.
struct ScrolledList : CatalogWorld {
  static constexpr int kCount = 24, kSide = 64, kButton = 40;
  ScrolledList() {
    list_view = {100, 100};
    list_step = 45;  // rows 0 to 4 lie within a view's height of a view at the top
    for (int n = 0; n <= kCount; ++n) {  // 0: the icon
      Texture picture(kSide, kSide);
      picture.fill({static_cast<std::uint8_t>(10 * n), 20, 200, 255});
      site.write_png(n == 0 ? "quenmar/Long/icon.png" : picture_path("Long", n).substr(1), picture);
    }
  }
  void start_long() {
    start(R"({"assets":[{"Name":"Long","Number":24},{"Name":"Fire","Number":3}]})");
    // Laid out from the list's top-left corner, as the app's buttons are.
    node("Templates/Asset").rect().place({0, 1}, {0, 0}, {kButton, kButton}, {0, 1});
    catalog().picture_side = 0;
    ASSERT_TRUE(frames_until([&] { return ready("Long") && ready("Fire"); }));
  }
  // The picture number each button shows, by place (from 1); empty: its own place's.
  std::vector<int> order;
  // Numbers of the buttons (from 1) that show a texture, each checked to be its own picture.
  std::vector<int> with_textures() {
    std::vector<int> out;
    int n = 0;
    for (Node* b : asset_buttons()) {
      ++n;
      TexturePtr t = picture_of(b);
      if (!t) continue;
      out.push_back(n);
      EXPECT_EQ(t->width(), kButton) << n;
      const int picture = order.empty() ? n : order[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(t->pixel(kButton / 2, kButton / 2).r, 10 * picture) << n;
    }
    return out;
  }
  static std::vector<int> numbers(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
  }
  bool all_in() {
    std::vector<Node*> buttons = asset_buttons();
    return buttons.size() == kCount && std::ranges::all_of(buttons, [](Node* b) {
             return b->get_component<Button>()->listener_count() == 2;
           });
  }
  void scroll_to(float y) {
    engine->find("Canvas/Scroll")->get_component<ScrollView>()->set_content_offset({0, y});
  }
  std::size_t bytes_of(std::size_t textures) {
    return textures * std::size_t{kButton} * kButton * 4;
  }
};

TEST_F(ScrolledList, OnlyButtonsNearTheViewHoldTexturesAndScrollingMovesThem) {
  start_long();
  const std::size_t icons = catalog().picture_bytes();
  choose("Long");
  ASSERT_TRUE(frames_until([&] { return all_in() && with_textures() == numbers(1, 10); }));
  frames(10);
  EXPECT_EQ(with_textures(), numbers(1, 10));
  for (Node* b : asset_buttons()) EXPECT_FALSE(b->child(0)->active_self()) << b->name();
  EXPECT_EQ(catalog().picture_bytes(), icons + bytes_of(10));  // the far ones never decoded
  ASSERT_TRUE(frames_until([&] { return cached("Long") != nullptr; }));
  EXPECT_EQ(cached("Long")->Texturelist.size(), std::size_t{kCount});

  const std::pair<float, std::vector<int>> kScrolls[] = {
      {400, numbers(13, 24)}, {0, numbers(1, 10)}, {200, numbers(5, 18)}};
  for (const auto& [offset, near] : kScrolls) {
    SCOPED_TRACE(offset);
    scroll_to(offset);
    const std::vector<int>& wanted = near;  // clang 14 cannot capture a structured binding
    ASSERT_TRUE(frames_until([&] { return with_textures() == wanted; }));
    frames(5);
    EXPECT_EQ(with_textures(), near);
    EXPECT_EQ(catalog().picture_bytes(), icons + bytes_of(near.size()));
  }

  // Button 24 is far now and holds no texture; button 10 holds one. Each tap puts its own
  // picture into the logo at full size.
  for (int n : {24, 10}) {
    SCOPED_TRACE(n);
    asset_buttons()[static_cast<std::size_t>(n - 1)]->get_component<Button>()->click();
    TexturePtr logo = Uimanager::instance->mainLogo->texture();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width(), kSide);
    EXPECT_EQ(logo->pixel(kSide / 2, kSide / 2).r, 10 * n);
  }
}

TEST_F(ScrolledList, AListingFromTheCacheDecodesTheNearPicturesItGaveBack) {
  start_long();
  choose("Long");
  ASSERT_TRUE(frames_until([&] { return all_in() && cached("Long"); }));
  scroll_to(400);
  ASSERT_TRUE(frames_until([&] { return with_textures() == numbers(13, 24); }));
  scroll_to(0);
  choose("Fire");
  ASSERT_TRUE(frames_until([&] { return cached("Fire") && pictures_shown() == 3; }));
  std::size_t requests = site.count();
  // A hit lists the pictures in the order they arrived in.
  for (const auto& file : cached("Long")->files)
    order.push_back(ImageCodec::decode(*file).value()->pixel(0, 0).r / 10);
  choose("Long");  // a hit: one button a frame, textures only near the view
  ASSERT_TRUE(frames_until([&] { return all_in() && with_textures() == numbers(1, 10); }));
  frames(5);
  EXPECT_EQ(with_textures(), numbers(1, 10));
  EXPECT_EQ(site.count(), requests);
}

TEST_F(CatalogWorld, PictureThreeOfThreeArrivingFirstCompletesTheEntryAndTheOthersStillJoin) {
  site.hold(picture_path("Fire", 1));
  site.hold(picture_path("Fire", 2));
  start_ready();
  choose("Fire");
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  std::shared_ptr<AssetManager::Assetcash> fire = cached("Fire");
  EXPECT_TRUE(fire->finiched);
  ASSERT_EQ(fire->Texturelist.size(), 1u);
  std::vector<Node*> buttons = asset_buttons();
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_TRUE(site.shows(picture_of(buttons[2]), picture_path("Fire", 3)));
  EXPECT_EQ(picture_of(buttons[2]), fire->Texturelist[0]);
  for (Node* waiting : {buttons[0], buttons[1]}) {
    EXPECT_TRUE(waiting->child(0)->active_self());
    EXPECT_EQ(picture_of(waiting), nullptr);
  }
  // The line ends with the entry, while two pictures are still on their way.
  ASSERT_TRUE(frames_until([&] { return loading_line().empty(); }));

  site.release(picture_path("Fire", 2));
  ASSERT_TRUE(frames_until([&] { return picture_of(buttons[1]) != nullptr; }));
  site.release(picture_path("Fire", 1));
  ASSERT_TRUE(frames_until([&] { return pictures_shown() == 3; }));
  EXPECT_EQ(fire->Texturelist,
            (std::vector<TexturePtr>{picture_of(buttons[2]), picture_of(buttons[1]),
                                     picture_of(buttons[0])}));
  for (int number = 1; number <= 3; ++number)
    EXPECT_TRUE(site.shows(picture_of(buttons[static_cast<std::size_t>(number - 1)]),
                           picture_path("Fire", number)))
        << number;
  EXPECT_EQ(catalog().assetscash.size(), 1u);
}

TEST_F(CatalogWorld, ArrivalOrderTwoOneThreeIsKeptInTheCacheAndInALaterList) {
  for (int number = 1; number <= 3; ++number) site.hold(picture_path("Fire", number));
  start_ready();
  choose("Fire");
  std::shared_ptr<AssetManager::Assetcash> fire = catalog().tempassetcash;
  for (int number : {2, 1, 3}) {
    const std::size_t before = fire->Texturelist.size();
    site.release(picture_path("Fire", number));
    ASSERT_TRUE(frames_until([&] { return fire->Texturelist.size() == before + 1; })) << number;
  }
  ASSERT_TRUE(frames_until([&] { return cached("Fire") == fire && pictures_shown() == 3; }));
  std::vector<Node*> downloaded = asset_buttons();  // in number order
  EXPECT_EQ(fire->Texturelist,
            (std::vector<TexturePtr>{picture_of(downloaded[1]), picture_of(downloaded[0]),
                                     picture_of(downloaded[2])}));

  choose("Bolt");
  choose("Fire");  // a hit: one button a frame, in the cached order
  frames(4);
  std::vector<Node*> listed = asset_buttons();
  ASSERT_EQ(listed.size(), 3u);
  const int order[] = {2, 1, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(picture_of(listed[i]), fire->Texturelist[i]) << i;
    EXPECT_TRUE(site.shows(picture_of(listed[i]), picture_path("Fire", order[i]))) << i;
  }
}

TEST_F(CatalogWorld, ASecondChoiceOfACachedCategoryMakesOneButtonAFrameAndNoRequest) {
  start_ready();
  choose("Fire");
  ASSERT_TRUE(frames_until([&] { return cached("Fire") && pictures_shown() == 3; }));
  choose("Bolt");
  EXPECT_TRUE(mark_shown("Bolt"));
  EXPECT_FALSE(mark_shown("Fire"));
  std::vector<TexturePtr> order = cached("Fire")->Texturelist;
  std::size_t requests = site.count();
  choose("Fire");  // between frames: as a tap in the coming one
  frames(1);
  EXPECT_EQ(loading_line(), "");
  EXPECT_EQ(names("Assets"), Lines{"Asset1"});
  EXPECT_EQ(asset_buttons()[0]->get_component<Button>()->listener_count(), 0u);
  frames(1);
  EXPECT_EQ(asset_buttons()[0]->get_component<Button>()->listener_count(), 2u);
  EXPECT_EQ(names("Assets"), (Lines{"Asset1", "Asset2"}));
  frames(1);
  ASSERT_EQ(asset_buttons().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(asset_buttons()[i]->child(0)->active_self());
    EXPECT_EQ(asset_buttons()[i]->get_component<RawImageView>()->texture(), order[i]);
  }
  frames(30);
  EXPECT_EQ(site.count(), requests);
  EXPECT_EQ(catalog().assetscash.size(), 1u);  // a hit does not append or move the entry
}

TEST_F(CatalogWorld, SixCategoriesPushTheFirstOutOfTheCache) {
  std::string doc = R"({"assets":[)";
  Lines all;
  for (const char* n : {"Fire", "Bolt", "Star", "Shield", "Wolf", "Bomb"}) {
    doc += std::string(all.empty() ? "" : ",") + R"({"Name":")" + n + R"(","Number":2})";
    all.push_back(n);
  }
  doc += "]}";
  start_ready(doc, all);
  for (const auto& n : all) {
    choose(n);
    ASSERT_TRUE(frames_until([&] { return cached(n) != nullptr; })) << n;
  }
  Lines kept;
  for (const auto& c : catalog().assetscash) kept.push_back(c->Name);
  EXPECT_EQ(kept, (Lines{"Bolt", "Star", "Shield", "Wolf", "Bomb"}));
  std::size_t before = site.gets().size();
  choose("Fire");
  EXPECT_EQ(loading_line(), "Downloading .");
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  EXPECT_EQ(site.gets().size(), before + 2);
  EXPECT_EQ(catalog().assetscash.front()->Name, "Star");
}

TEST_F(CatalogWorld, AChoiceWhileAnotherDownloadsStopsItAndOnlyTheNewPicturesArrive) {
  start_ready();
  choose("Fire");
  std::shared_ptr<AssetManager::Assetcash> fire = catalog().tempassetcash;
  choose("Bolt");  // in the same frame: Fire's tasks have not even asked yet
  EXPECT_FALSE(mark_shown("Fire"));
  // Bolt's six pictures, every one (waiting for five passed on a fast machine only).
  ASSERT_TRUE(frames_until([&] { return pictures_shown() == 6; }));
  frames(60);
  EXPECT_EQ(names("Assets").size(), 6u);
  EXPECT_TRUE(fire->Texturelist.empty());
  EXPECT_EQ(cached("Fire"), nullptr);
  for (const auto& g : site.gets()) EXPECT_FALSE(g.starts_with("/quenmar/Fire/Fire")) << g;
}

// Bolt says 6 pictures and the site has 5: the last one fails, so the entry never
// completes, the line keeps cycling and each choice downloads it again.
TEST_F(CatalogWorld, AMissingLastPictureKeepsTheEntryPendingAndTheLineCycling) {
  fs::remove(site.root() / "quenmar/Bolt/Bolt6.png");
  start_ready();
  std::size_t errors = 0;
  choose("Bolt");
  ASSERT_TRUE(frames_until([&] {
    for (const auto& l : engine->log().lines())
      errors += l.error && l.text.find("404") != l.text.npos;
    return pictures_shown() == 5 && errors > 0;
  }));
  EXPECT_TRUE(asset_buttons()[5]->child(0)->active_self());
  EXPECT_EQ(asset_buttons()[5]->get_component<Button>()->listener_count(), 0u);
  EXPECT_FALSE(catalog().tempassetcash->finiched);
  EXPECT_EQ(catalog().tempassetcash->Texturelist.size(), 5u);
  Lines seen;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    if (seen.empty() || seen.back() != loading_line()) seen.push_back(loading_line());
  }
  // 200 frames are six or seven half-second steps, through all three texts, never empty.
  EXPECT_GE(seen.size(), 6u);
  for (const auto& s : seen) EXPECT_TRUE(s.starts_with("Downloading .")) << s;
  for (const char* text : {"Downloading .", "Downloading ..", "Downloading ..."})
    EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << text;
  EXPECT_TRUE(catalog().assetscash.empty());
}

TEST_F(CatalogWorld, ACategoryOfNoPicturesMakesNoButtonAndTheLineCycles) {
  start_ready(R"({"assets":[{"Name":"Fire","Number":0}]})", {"Fire"});
  choose("Fire");
  frames(100);
  EXPECT_TRUE(names("Assets").empty());
  EXPECT_TRUE(loading_line().starts_with("Downloading ."));
  EXPECT_TRUE(catalog().assetscash.empty());
}

TEST_F(CatalogWorld, TheBuiltInCategoryListsItsPicturesAtOnceAndLeavesTheRestAlone) {
  start_ready();
  choose("Fire");
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  Backevent::STATUS = Backevent::CATEGORYOPENNED;
  std::size_t requests = site.count();
  node("Categories/Builtin").get_component<Button>()->click();
  ASSERT_EQ(names("Assets"), (Lines{"Asset1", "Asset2", "Asset3"}));
  EXPECT_EQ(asset_buttons()[1]->get_component<RawImageView>()->texture(),
            catalog().randoms[1]->texture);
  EXPECT_TRUE(mark_shown("Fire"));
  EXPECT_EQ(Backevent::STATUS, Backevent::CATEGORYOPENNED);
  asset_buttons()[1]->get_component<Button>()->click();
  EXPECT_EQ(Uimanager::instance->mainLogo->texture(), catalog().randoms[1]->texture);
  EXPECT_EQ(Backevent::STATUS, Backevent::STARTPANEL);
  EXPECT_EQ(site.count(), requests);
}

// A picture task whose button went (the built-in category emptied the list) still fills
// the pending entry and completes it, and leaves the built-in buttons as they are.
TEST_F(CatalogWorld, APictureWhoseButtonWasRemovedStillReachesThePendingEntry) {
  start_ready();
  choose("Fire");
  node("Categories/Builtin").get_component<Button>()->click();
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  frames(20);
  EXPECT_EQ(cached("Fire")->Texturelist.size(), 3u);
  ASSERT_EQ(asset_buttons().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(asset_buttons()[i]->get_component<RawImageView>()->texture(),
              catalog().randoms[i]->texture);
  ASSERT_TRUE(frames_until([&] { return loading_line().empty(); }));
}

constexpr const char* kLocked =
    R"({"assets":[{"Name":"Fire","Number":3},{"Name":"Trophy","Number":5,"locked":true},
                  {"Name":"Gamepad","Number":2,"locked":true}]})";

TEST_F(CatalogWorld, ALockedCategoryOffersTheRewardAndTheRewardUnlocksItForGood) {
  start_ready(kLocked, {"Fire", "Trophy", "Gamepad"});
  EXPECT_TRUE(lock_shown("Trophy"));
  choose("Fire");
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  choose("Gamepad");
  choose("Trophy");
  EXPECT_TRUE(names("Assets").empty());
  EXPECT_TRUE(node("RewardPanel").active_self());
  EXPECT_TRUE(mark_shown("Fire"));
  EXPECT_EQ(AdsManager::temp->Name, "Trophy");  // the later of two locked taps
  EXPECT_EQ(AdsManager::TMPLOCK.get(), &category("Trophy"));

  // The watch button shows the rewarded advert; it plays to the end.
  ASSERT_TRUE(frames_until([&] { return AdsManager::instance->rewardedAd->is_loaded(); }));
  node("RewardPanel/Card/Watch").get_component<Button>()->click();
  ASSERT_TRUE(frames_until([&] { return !node("RewardPanel").active_self(); }));
  EXPECT_EQ(prefs().get_int("Trophy"), 1);
  EXPECT_EQ(prefs().get_int("Gamepad"), 0);
  EXPECT_FALSE(lock_shown("Trophy"));
  EXPECT_TRUE(mark_shown("Trophy"));
  EXPECT_FALSE(mark_shown("Fire"));
  EXPECT_EQ(AdsManager::temp, nullptr);
  EXPECT_EQ(names("Assets").size(), 5u);
  ASSERT_TRUE(frames_until([&] { return cached("Trophy") != nullptr; }));

  // After a restart Trophy's icon comes without its lock and a tap opens it.
  start_ready(kLocked, {"Fire", "Trophy", "Gamepad"});
  EXPECT_FALSE(lock_shown("Trophy"));
  EXPECT_TRUE(lock_shown("Gamepad"));
  choose("Trophy");
  EXPECT_FALSE(node("RewardPanel").active_self());
  EXPECT_EQ(names("Assets").size(), 5u);
}

TEST_F(CatalogWorld, OnlyTheValueOneUnlocksACategoryWhileAnyNonZeroUnlocksAnItem) {
  start();
  prefs().set_int("Trophy", 2);
  prefs().set_int("Item (Node)crown (Sprite)", 2);
  start_ready(kLocked, {"Fire", "Trophy", "Gamepad"});
  EXPECT_TRUE(lock_shown("Trophy"));
  choose("Trophy");
  EXPECT_TRUE(node("RewardPanel").active_self());
  EXPECT_EQ(node("Item").child_count(), 0u);
}

TEST_F(CatalogWorld, ALockedItemShowsItsLockButtonAndARewardUnlocksIt) {
  start_ready();
  auto* item = node("Item").get_component<Rezewardcontroler>();
  EXPECT_EQ(item->currentkey, "Item (Node)crown (Sprite)");
  ASSERT_EQ(node("Item").child_count(), 1u);
  Button& watch = *node("RewardPanel/Card/Watch").get_component<Button>();
  EXPECT_EQ(watch.listener_count(), 1u);  // the catalog's
  node("Item").child(0)->get_component<Button>()->click();
  EXPECT_TRUE(node("RewardPanel").active_self());
  EXPECT_EQ(Uimanager::rewardedKey, item->currentkey);
  EXPECT_EQ(Uimanager::instance->locked.get(), node("Item").child(0));
  EXPECT_EQ(watch.listener_count(), 1u);  // the catalog's replaced by the item's one

  ASSERT_TRUE(frames_until([&] { return AdsManager::instance->rewardedAd->is_loaded(); }));
  watch.click();
  ASSERT_TRUE(frames_until([&] { return !node("RewardPanel").active_self(); }));
  EXPECT_EQ(prefs().get_int(item->currentkey), 1);
  EXPECT_EQ(node("Item").child_count(), 0u);
  EXPECT_TRUE(names("Assets").empty());

  start_ready();
  EXPECT_EQ(node("Item").child_count(), 0u);
}

// The reward goes to what the panel was last opened for, not to a category declined before.
TEST_F(CatalogWorld, AnItemOfferedAfterADeclinedCategoryTakesTheReward) {
  start_ready(kLocked, {"Fire", "Trophy", "Gamepad"});
  choose("Trophy");
  node("RewardPanel").set_active(false);  // "later"
  node("Item").child(0)->get_component<Button>()->click();
  EXPECT_EQ(AdsManager::temp, nullptr);
  ASSERT_TRUE(frames_until([&] { return AdsManager::instance->rewardedAd->is_loaded(); }));
  node("RewardPanel/Card/Watch").get_component<Button>()->click();
  ASSERT_TRUE(frames_until([&] { return !node("RewardPanel").active_self(); }));
  EXPECT_EQ(prefs().get_int(Uimanager::rewardedKey), 1);
  EXPECT_EQ(node("Item").child_count(), 0u);
  EXPECT_EQ(prefs().get_int("Trophy"), 0);
  EXPECT_TRUE(lock_shown("Trophy"));
  EXPECT_TRUE(names("Assets").empty());
}

TEST_F(CatalogWorld, ARewardWithNothingWaitingDoesNothingAndSaysSo) {
  item_locked = false;
  start_ready();
  std::size_t first = engine->log().size();
  AdsManager::instance->HandleUserEarnedReward(Reward{});
  frames(1);
  Lines said;
  for (const auto& l : engine->log().lines_since(first)) said.push_back(l.text);
  EXPECT_EQ(said, Lines{"reward earned with nothing waiting for it"});
  EXPECT_FALSE(AdsManager::instance->isrewarded.load());
  EXPECT_TRUE(names("Assets").empty());
}

TEST_F(CatalogWorld, WithNoServerTheFetchKeepsRetryingAndTheBuiltInCategoryWorks) {
  catalog_host = "127.0.0.1:1";  // nothing listens there
  start();
  ASSERT_TRUE(frames_until([&] {
    std::size_t errors = 0;
    for (const auto& l : engine->log().lines()) errors += l.error;
    return errors >= 3;
  }));
  EXPECT_FALSE(catalog().ssl);
  EXPECT_EQ(catalog().task_count(), 1u);
  EXPECT_EQ(names("Categories"), Lines{"Builtin"});
  node("Categories/Builtin").get_component<Button>()->click();
  EXPECT_EQ(names("Assets").size(), 3u);
}

TEST_F(CatalogWorld, AnEmptyOrBrokenCatalogEndsTheFetchWithoutARetry) {
  for (const char* doc : {R"({"assets":[]})", "<html>oops</html>"}) {
    start(doc);
    ASSERT_TRUE(frames_until([&] { return catalog().task_count() == 0; })) << doc;
    EXPECT_EQ(names("Categories"), Lines{"Builtin"});
    // The server notes a request once it has answered it, so the note may come a little
    // after the app has read the answer.
    ASSERT_TRUE(frames_until([&] { return !site.gets().empty(); }));
    EXPECT_EQ(site.gets().back(), "/catalog.json");
  }
  std::vector<LogLine> log = engine->log().lines();  // the broken one says why
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogLine& l) {
    return l.error && l.text.find("catalog") != std::string::npos;
  }));
}

TEST_F(CatalogWorld, AnIconThatIsNotAPictureLeavesItsButtonWaiting) {
  site.write("quenmar/Fire/icon.png", "not a picture");
  start_ready(kTwoFree, {"Bolt"});
  frames(30);
  EXPECT_TRUE(lock_shown("Fire"));
  EXPECT_EQ(category("Fire").get_component<Button>()->listener_count(), 0u);
  EXPECT_EQ(category("Fire").get_component<RawImageView>()->texture(), nullptr);
}

// Decoded on the worker pool, a damaged picture still fails alone: its button keeps its
// placeholder and takes no taps, the log says why, and the others arrive.
TEST_F(CatalogWorld, APictureThatIsNotAPictureLeavesItsButtonWaitingAndTheOthersArrive) {
  site.write(picture_path("Fire", 2).substr(1), "not a picture");
  start_ready();
  const std::size_t from = engine->log().size();
  choose("Fire");
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  ASSERT_TRUE(frames_until([&] { return pictures_shown() == 2; }));
  frames(10);
  std::vector<Node*> buttons = asset_buttons();
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_TRUE(site.shows(picture_of(buttons[0]), picture_path("Fire", 1)));
  EXPECT_TRUE(site.shows(picture_of(buttons[2]), picture_path("Fire", 3)));
  EXPECT_EQ(picture_of(buttons[1]), nullptr);
  EXPECT_TRUE(buttons[1]->child(0)->active_self());
  EXPECT_EQ(buttons[1]->get_component<Button>()->listener_count(), 0u);
  EXPECT_EQ(cached("Fire")->Texturelist.size(), 2u);
  std::size_t errors = 0;
  for (const auto& l : engine->log().lines_since(from)) errors += l.error;
  EXPECT_EQ(errors, 1u);
}

TEST_F(CatalogWorld, TwoEntriesOfOneNameShareTheirCacheEntry) {
  start_ready(R"({"assets":[{"Name":"Fire","Number":3},{"Name":"Fire","Number":3}]})", {});
  ASSERT_TRUE(frames_until([&] {
    int n = 0;
    node("Categories").for_each_child([&](Node& c) {
      n += c.get_component<Button>()->listener_count() == 2;
    });
    return n == 3;
  }));
  Node& first = *node("Categories").child(1);
  Node& second = *node("Categories").child(2);
  first.get_component<Button>()->click();
  ASSERT_TRUE(frames_until([&] { return cached("Fire") != nullptr; }));
  std::size_t requests = site.count();
  second.get_component<Button>()->click();
  frames(5);
  EXPECT_EQ(site.count(), requests);
  EXPECT_TRUE(second.child(1)->active_self());
  EXPECT_FALSE(first.child(1)->active_self());
}

// A catalog written by someone else: huge and hostile values, names that are not folders,
// fields of the wrong type.

struct HugeNumber {
  int number;
  std::size_t buttons;
  bool cut;
};

TEST_F(CatalogWorld, AHugeNumberIsCutToTheLimitWithOneLineAndListsAtOnce) {
  const HugeNumber cases[] = {{1000000000, AssetManager::kMostPictures, true},
                              {INT_MAX, AssetManager::kMostPictures, true},
                              {AssetManager::kMostPictures, AssetManager::kMostPictures, false},
                              {INT_MIN, 0, false},
                              {-1, 0, false}};
  for (const HugeNumber& c : cases) {
    const std::string n = std::to_string(c.number);
    start_ready(R"({"assets":[{"Name":"Fire","Number":)" + n + "}]}", {"Fire"});
    EXPECT_EQ(catalog().colec->assets[0]->Number,
              std::min(c.number, static_cast<int>(AssetManager::kMostPictures)))
        << n;
    std::size_t cut_lines = 0;
    for (const auto& l : engine->log().lines())
      cut_lines += l.text == "catalog entry \"Fire\": Number " + n + " cut to " +
                                 std::to_string(AssetManager::kMostPictures);
    EXPECT_EQ(cut_lines, c.cut ? 1u : 0u) << n;
    choose("Fire");
    std::vector<Node*> buttons = asset_buttons();
    ASSERT_EQ(buttons.size(), c.buttons) << n;
    if (!buttons.empty()) {
      EXPECT_EQ(buttons.front()->name(), "Asset1");
      EXPECT_EQ(buttons.back()->name(), "Asset" + std::to_string(c.buttons));
    }
    frames(2);
  }
}

// Each listing names its buttons from 1 again, whatever the emptied list still holds
// until the frame ends.
TEST_F(CatalogWorld, ButtonsAreNamedByPlaceInEachNewList) {
  start_ready();
  choose("Fire");
  choose("Bolt");  // Fire's buttons go at the end of this frame
  EXPECT_EQ(names("Assets"), (Lines{"Asset1", "Asset2", "Asset3", "Asset4", "Asset5", "Asset6"}));
  node("Categories/Builtin").get_component<Button>()->click();
  EXPECT_EQ(names("Assets"), (Lines{"Asset1", "Asset2", "Asset3"}));
}

// A hit lists one button a frame without stopping for a locked tap or the built-in
// category: either empties the list, and the hit's listing must end with it.
TEST_F(CatalogWorld, ACacheHitStopsListingWhenTheListIsEmptiedForAnotherChoice) {
  const std::string doc =
      R"({"assets":[{"Name":"Bolt","Number":6},{"Name":"Trophy","Number":5,"locked":true}]})";
  for (const char* next : {"Builtin", "Trophy"}) {
    start_ready(doc, {"Bolt", "Trophy"});
    choose("Bolt");
    ASSERT_TRUE(frames_until([&] { return cached("Bolt") && pictures_shown() == 6; }));
    choose("Bolt");  // a hit: one button now, the next five one a frame
    frames(2);
    node(std::string("Categories/") + next).get_component<Button>()->click();
    frames(20);
    Lines expected = std::string(next) == "Builtin" ? Lines{"Asset1", "Asset2", "Asset3"} : Lines{};
    EXPECT_EQ(names("Assets"), expected) << next;
    for (Node* b : asset_buttons())
      EXPECT_EQ(picture_of(b)->name.rfind("gem", 0), 0u) << next << " " << b->name();
  }
}

struct RefusedName {
  std::string name;
  std::string shown;  // as the log line quotes it
};

TEST_F(CatalogWorld, NamesThatAreNotFoldersOrAreTheAppsOwnKeysAreRefusedOneLineEach) {
  item_locked = false;
  site.write_png("quenmar/Packs/Fire/icon.png", Texture(2, 2));
  const std::vector<RefusedName> refused = {
      {"../x", R"("../x")"},
      {"Fire/../../etc", R"("Fire/../../etc")"},
      {"..", R"("..")"},
      {"/Fire", R"("/Fire")"},
      {"Fire\\icon", R"("Fire\\icon")"},
      {"", R"("")"},
      {"Fire\n", R"("Fire\n")"},
      {"Fire\x7f", R"("Fire\u007f")"},
      {"Fire\u0085", R"("Fire\u0085")"},
      {"path", R"("path")"},
      {"rate", R"("rate")"},
      {"Item (Node)crown (Sprite)", "\"Item (Node)crown (Sprite)\""}};
  nlohmann::json doc;
  doc["assets"] = nlohmann::json::array({nlohmann::json{{"Name", "Fire"}, {"Number", 3}}});
  for (const auto& r : refused) doc["assets"].push_back(nlohmann::json{{"Name", r.name}});
  doc["assets"].push_back(nlohmann::json{{"Name", "Packs/Fire"}, {"locked", false}});
  start(doc.dump());
  ASSERT_TRUE(frames_until([&] {
    std::size_t done = 0;
    node("Categories").for_each_child([&](Node& c) {
      done += c.get_component<Button>()->listener_count() == 2;
    });
    return done == 3;
  }));
  EXPECT_EQ(names("Categories"), (Lines{"Builtin", "Fire", "Packs/Fire"}));
  Lines lines;
  for (const auto& l : engine->log().lines())
    if (l.text.starts_with("catalog entry ")) lines.push_back(l.text);
  ASSERT_EQ(lines.size(), refused.size());
  for (std::size_t i = 0; i < refused.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with("catalog entry " + refused[i].shown + " refused: "))
        << lines[i];
  for (const auto& g : site.gets())
    EXPECT_TRUE(g == "/catalog.json" || g.starts_with("/quenmar/Fire/") ||
                g.starts_with("/quenmar/Packs/Fire/"))
        << g;
}

TEST_F(CatalogWorld, NamesWithSpacesAndOtherLettersAreEncodedAndKeyedAsWritten) {
  for (const char* name : {"Dark Fire", "Ñandú ✓"}) {
    for (const char* file : {"icon.png", "1.png"})
      site.write_png(std::string("quenmar/") + name + "/" + (file[0] == '1' ? name : "") + file,
                     Texture(3, 3));
  }
  Preferences(data.file("preferences.sqlite")).set_int("Dark Fire", 1);
  start_ready(R"({"assets":[{"Name":"Dark Fire","Number":1,"locked":true},
                            {"Name":"Ñandú ✓","Number":1}]})",
              {"Dark Fire", "Ñandú ✓"});
  EXPECT_FALSE(lock_shown("Dark Fire"));  // unlocked under the name as written
  choose("Dark Fire");
  ASSERT_TRUE(frames_until([&] { return pictures_shown() == 1; }));
  choose("Ñandú ✓");
  ASSERT_TRUE(frames_until([&] { return pictures_shown() == 1 && cached("Ñandú ✓"); }));
  // The server decodes the address back to the folder and file as named.
  EXPECT_TRUE(site.shows(picture_of(asset_buttons()[0]), "/quenmar/Ñandú ✓/Ñandú ✓1.png"));
  EXPECT_TRUE(
      engine->log().contains("https://" + site.address() + "/quenmar/Dark%20Fire/icon.png"));
  EXPECT_TRUE(engine->log().contains("https://" + site.address() +
                                     "/quenmar/%C3%91and%C3%BA%20%E2%9C%93/icon.png"));
}

TEST_F(CatalogWorld, AFieldOfTheWrongTypeKeepsItsDefaultAndTheEntry) {
  start_ready(
      R"({"assets":[{"Name":"Fire","Number":3,"locked":"no"},{"Name":"Bolt","Number":6}]})");
  EXPECT_EQ(names("Categories"), (Lines{"Builtin", "Fire", "Bolt"}));
  EXPECT_FALSE(lock_shown("Fire"));
  std::size_t named = 0;
  for (const auto& l : engine->log().lines())
    named += l.error &&
             l.text.find("assets[0].locked: expected a boolean, got string") != std::string::npos;
  EXPECT_EQ(named, 1u);
  choose("Fire");
  ASSERT_TRUE(frames_until([&] { return pictures_shown() == 3; }));
}

// A hostile asset server's pictures: small files that declare 4096 x 4096, and a catalog of
// far more categories than a row can hold.

std::size_t lines_starting(const std::vector<LogLine>& lines, const std::string& start) {
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const LogLine& l) { return l.text.starts_with(start); }));
}

TEST_F(CatalogWorld, PictureBombsAreDecodedAtTheirShownSizeAndThoseBeyondTheBudgetAreRefused) {
  constexpr int kCategories = 4, kPictures = 6, kIconSide = 48, kPictureSide = 300;
  constexpr std::size_t kIconBytes = std::size_t{kIconSide} * kIconSide * 4;
  constexpr std::size_t kPictureBytes = std::size_t{kPictureSide} * kPictureSide * 4;
  const std::string bomb = test_support::picture_bomb(4096, 4096);
  std::string doc = R"({"assets":[)";
  for (int i = 1; i <= kCategories; ++i) {
    const std::string name = "Bomb" + std::to_string(i);
    site.write("quenmar/" + name + "/icon.png", bomb);
    doc += (i > 1 ? "," : "") + std::string(R"({"Name":")") + name + R"(","Number":)" +
           std::to_string(kPictures) + "}";
  }
  for (int n = 1; n <= kPictures; ++n) site.write(picture_path("Bomb1", n).substr(1), bomb);
  start(doc + "]}");
  // Before the catalog has arrived: icons at the template's size, room for two pictures.
  node("Templates/Category").rect().set_size_delta({kIconSide, kIconSide});
  node("Templates/Asset").rect().set_size_delta({kPictureSide, kPictureSide});
  catalog().picture_side = kPictureSide;
  catalog().picture_budget = kCategories * kIconBytes + 2 * kPictureBytes;
  ASSERT_TRUE(frames_until([&] {
    for (int i = 1; i <= kCategories; ++i)
      if (!ready("Bomb" + std::to_string(i))) return false;
    return true;
  }));
  for (int i = 1; i <= kCategories; ++i) {
    TexturePtr icon = category("Bomb" + std::to_string(i)).get_component<RawImageView>()->texture();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), kIconSide);
    EXPECT_EQ(icon->height(), kIconSide);
  }
  EXPECT_EQ(catalog().picture_bytes(), kCategories * kIconBytes);

  const std::size_t from = engine->log().size();
  choose("Bomb1");
  auto refused = [&] {
    return lines_starting(engine->log().lines_since(from), "picture refused: ");
  };
  ASSERT_TRUE(frames_until([&] { return pictures_shown() + refused() == kPictures; }));
  frames(10);
  EXPECT_EQ(pictures_shown(), 2);
  EXPECT_EQ(refused(), kPictures - 2u);  // one line each
  EXPECT_LE(catalog().picture_bytes(), catalog().picture_budget);
  for (Node* button : asset_buttons()) {
    if (TexturePtr picture = picture_of(button)) {
      EXPECT_EQ(picture->width(), kPictureSide);
      continue;
    }
    // The state of a picture that did not arrive: the placeholder, and no taps.
    EXPECT_TRUE(button->child(0)->active_self()) << button->name();
    EXPECT_EQ(button->get_component<Button>()->listener_count(), 0u) << button->name();
  }
}

// Tens of thousands of categories: the row takes the first kMostCategories, a bounded number
// a frame, so every frame has its share of the work and no more.
TEST_F(CatalogWorld, AHugeCatalogGrowsItsRowABoundedNumberAFrameUpToTheLimit) {
  constexpr std::size_t kEntries = 3 * AssetManager::kMostCategories;
  std::string doc = R"({"assets":[)";
  for (std::size_t i = 0; i < kEntries; ++i)
    doc += (i ? "," : "") + std::string(R"({"Name":"C)") + std::to_string(i) + R"(","Number":1})";
  start(doc + "]}");
  auto row = [&] { return node("Categories").child_count() - 1; };  // the built-in one aside
  ASSERT_TRUE(frames_until([&] { return row() > 0; }));
  std::size_t frames_run = 1;
  for (std::size_t before = row(); before < AssetManager::kMostCategories; ++frames_run) {
    ASSERT_LE(before, AssetManager::kButtonsPerFrame * frames_run);
    frames(1);
    ASSERT_GT(row(), before) << "the row stopped growing at " << before;
    ASSERT_LE(row() - before, AssetManager::kButtonsPerFrame);
    before = row();
  }
  frames(5);
  EXPECT_EQ(row(), AssetManager::kMostCategories);
  EXPECT_EQ(catalog().colec->assets.size(), AssetManager::kMostCategories);
  EXPECT_EQ(node("Categories").child(1)->name(), "C0");
  EXPECT_EQ(node("Categories").child(AssetManager::kMostCategories)->name(),
            "C" + std::to_string(AssetManager::kMostCategories - 1));
  EXPECT_EQ(lines_starting(engine->log().lines(), "catalog: "), 1u);
  EXPECT_TRUE(engine->log().contains("catalog: 3000 entries, the first 1000 are listed"));
}

// A choice while the row grows stops the icons under way, not the growing.
TEST_F(CatalogWorld, AChoiceWhileTheRowGrowsLeavesTheRestOfTheRowToCome) {
  constexpr std::size_t kEntries = 3 * AssetManager::kButtonsPerFrame;
  std::string doc = R"({"assets":[)";
  for (std::size_t i = 0; i < kEntries; ++i)
    doc += (i ? "," : "") + std::string(R"({"Name":"C)") + std::to_string(i) + R"(","Number":0})";
  start(doc + "]}");
  ASSERT_TRUE(frames_until([&] { return node("Categories").child_count() > 1; }));
  node("Categories/Builtin").get_component<Button>()->click();
  catalog().Spawnassets(catalog().colec->assets.front(), &category("C0"));
  frames(5);
  EXPECT_EQ(node("Categories").child_count(), kEntries + 1);
}

// No catalog on the server: the fetch is retried every frame for good, but the log file
// gets the failure once and then counts it, and memory keeps the run as one entry.
TEST_F(CatalogWorld, ARetriedFailureIsCountedInTheLogFileNotWrittenEachTime) {
  catalog_path = "/missing.json";
  start();
  const std::string file = data.file("brenvale.log");
  ASSERT_TRUE(engine->log().open_file(file));
  const std::size_t from = engine->log().size();
  std::size_t failures = 0;
  ASSERT_TRUE(frames_until([&] {
    failures = 0;
    for (const auto& l : engine->log().lines_since(from)) failures += l.error;
    return failures >= 200;
  }));
  engine.reset();  // closes the file, with the count of the run
  std::istringstream written(TempDir::read_text(file));
  std::size_t lines = 0, counted = 0;
  for (std::string line; std::getline(written, line); ++lines) {
    if (line.starts_with("… again "))
      counted += std::stoul(line.substr(std::strlen("… again ")));
    else if (line.starts_with("error: "))
      ++counted;
  }
  EXPECT_LE(lines, 10u);
  EXPECT_GE(counted, failures);
}

}  // namespace
}  // namespace brenvale
