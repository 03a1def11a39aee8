// The cross-promotion banner against the project's own asset server on 127.0.0.1: the random
// choice, the picture shown a second after it arrived and undistorted, relative and absolute
// picture addresses, failed and malformed documents, and the tap with and without a link.
#include "remote/Adsfetsher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/services/net/HttpClient.hpp"
#include "platform/services/system/LinkOpener.hpp"
#include "support/ServedSite.hpp"

namespace brenvale {
namespace {

using test_support::ServedSite;
using Lines = std::vector<std::string>;

Texture solid(int width, int height, Color32 colour) {
  Texture t(width, height, PixelFormat::RGBA32);
  t.fill(colour);
  return t;
}

std::string document(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out = R"({"ads":[)";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ",";
    out += R"({"imgurl":")" + entries[i].first + R"(","adsurl":")" + entries[i].second +
           R"(","extra":7})";
  }
  return out + "]}";
}

// A 400 x 300 screen whose 200 x 200 banner view sits in the middle, hidden, as the design
// starts it; the document at jsonurl.
struct Promotion : ::testing::Test {
  ServedSite site;
  std::unique_ptr<Engine> engine;
  std::vector<std::vector<std::string>> launched;
  std::string jsonurl = site.url("/promo.json");

  void start(std::uint64_t seed = 1) {
    engine =
        std::make_unique<Engine>(EngineOptions{.width = 400, .height = 300, .random_seed = seed});
    auto http = std::make_shared<HttpClient>();
    engine->provide(http);
    engine->add_poller<HttpClient>(http, [](HttpClient& h) { h.poll(); });
    engine->provide(std::make_shared<LinkOpener>(engine->log(), [this](const Lines& argv) {
      launched.push_back(argv);
      return Result<void>{};
    }));
    engine->set_clear_color({0, 0, 0, 1});
    engine->register_screen(0, "promotion", [this](Node& root) {
      Node& canvas = root.create_child("Canvas");
      canvas.add_component<Canvas>();
      Node& banner = canvas.create_child("Banner");
      banner.rect().place({0.5f, 0.5f}, {0, 0}, {200, 200});
      auto& view = banner.add_component<ImageView>();
      banner.set_active(false);
      canvas.add_component<Adsfetsher>().jsonurl = jsonurl;
      canvas.get_component<Adsfetsher>()->imgsprite = &view;
    });
    restart();
  }
  // The screen (again): a new controller, which fetches a new document and chooses anew when
  // it starts at the next frame.
  void restart() { engine->load_screen(0); }
  Adsfetsher& fetcher() { return *engine->find("Canvas")->get_component<Adsfetsher>(); }
  Node& banner() { return *engine->find("Canvas/Banner"); }
  // Frames until cond holds; the transfers run on real time, so this waits on the wall clock
  // too, and gives up after 10 s (a guard for a hung test, not a timing check).
  bool frames_until(const std::function<bool()>& cond) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine->frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  bool logged(const std::string& text) {
    for (const auto& l : engine->log().lines_since(0))
      if (l.text == text) return true;
    return false;
  }
  Lines errors() {
    Lines out;
    for (const auto& l : engine->log().lines_since(0))
      if (l.error) out.push_back(l.text);
    return out;
  }
  // The controller has started and both of its tasks have ended (document read, picture
  // shown or failed).
  bool idle() { return fetcher().started() && fetcher().task_count() == 0; }
  // The drawn colour at a screen pixel is within a level or two of c.
  bool drawn(int x, int y, Color32 c) {
    TexturePtr p = engine->read_pixels({static_cast<float>(x), static_cast<float>(y), 1, 1});
    const std::uint8_t* rgb = p->data();
    return std::abs(rgb[0] - c.r) <= 2 && std::abs(rgb[1] - c.g) <= 2 &&
           std::abs(rgb[2] - c.b) <= 2;
  }
  // Waits for the server's access line of a GET (written once the answer is sent).
  bool asked_for(ServedSite& server, const std::string& path) {
    return frames_until([&] {
      Lines gets = server.gets();
      return !gets.empty() && gets.back() == path;
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame();
  }
};

TEST_F(Promotion, EachOfThreeEntriesIsChosenAboutAThirdOfTheStarts) {
  site.write("promo.json", document({{"/a.png", "https://one.example/"},
                                     {"/b.png", "https://two.example/"},
                                     {"/c.png", "https://three.example/"}}));
  start(20240917);
  constexpr int kStarts = 600;
  std::map<std::string, int> chosen;
  for (int i = 0; i < kStarts; ++i) {
    if (i) restart();
    ASSERT_TRUE(frames_until([&] { return fetcher().adslink.has_value(); })) << "start " << i;
    ++chosen[*fetcher().adslink];
  }
  // 200 each is expected; six standard deviations (11.5 each) either way.
  ASSERT_EQ(chosen.size(), 3u);
  for (const auto& [link, count] : chosen) {
    EXPECT_GT(count, 131) << link;
    EXPECT_LT(count, 269) << link;
  }
}

TEST_F(Promotion, AnEmptyListRequestsNoPictureAndATapFindsNoLink) {
  site.write("promo.json", R"({"ads":[]})");
  start();
  ASSERT_TRUE(frames_until([&] { return idle(); }));
  EXPECT_TRUE(fetcher().colec.ads.empty());
  EXPECT_FALSE(fetcher().adslink);
  ASSERT_TRUE(asked_for(site, "/promo.json"));
  EXPECT_EQ(site.gets(), Lines{"/promo.json"});
  const std::size_t before = engine->log().size();
  fetcher().openurl();
  Lines tapped;
  for (const auto& l : engine->log().lines_since(before)) tapped.push_back(l.text);
  EXPECT_EQ(tapped, (Lines{"clicked", "emptylink"}));
  EXPECT_TRUE(launched.empty());
  EXPECT_FALSE(banner().active_self());
}

TEST_F(Promotion, ThePictureShowsOneSecondAfterItArrived) {
  site.write("promo.json", document({{"/promo/wide.png", "https://game.example/"}}));
  site.write_png("promo/wide.png", solid(400, 100, {255, 0, 0, 255}));
  start();
  ASSERT_TRUE(frames_until([&] { return logged("downloadded"); }));
  EXPECT_FALSE(banner().active_self());
  frames(58);
  EXPECT_FALSE(banner().active_self());
  EXPECT_EQ(banner().get_component<ImageView>()->sprite(), nullptr);
  frames(3);
  ASSERT_TRUE(banner().active_self());
  const SpritePtr sprite = banner().get_component<ImageView>()->sprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 400, 100}));
  EXPECT_EQ(sprite->pivot, (Vec2{0, 0}));
  EXPECT_TRUE(banner().get_component<ImageView>()->preserve_aspect());
  EXPECT_TRUE(errors().empty());
}

TEST_F(Promotion, AWideBannerIsDrawnUndistortedInASquareView) {
  // Blue left half, red right half, four times as wide as tall.
  Texture wide(400, 100, PixelFormat::RGBA32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 400; ++x)
      wide.set_pixel(x, y, x < 200 ? Color32{0, 0, 255, 255} : Color32{255, 0, 0, 255});
  site.write("promo.json", document({{"/wide.png", "https://game.example/"}}));
  site.write_png("wide.png", wide);
  start();
  ASSERT_TRUE(frames_until([&] { return banner().active_self(); }));
  engine->frame();
  // The 200 x 200 view at (100..300, 50..250) shows it 200 x 50, centred: y 125..175.
  const Color32 blue{0, 0, 255, 255}, red{255, 0, 0, 255}, none{0, 0, 0, 255};
  EXPECT_TRUE(drawn(150, 150, blue));
  EXPECT_TRUE(drawn(250, 150, red));
  EXPECT_TRUE(drawn(250, 172, red));
  EXPECT_TRUE(drawn(250, 128, red));
  EXPECT_TRUE(drawn(103, 150, blue));
  EXPECT_TRUE(drawn(297, 150, red));
  for (int y : {60, 115, 185, 240}) EXPECT_TRUE(drawn(250, y, none)) << y;
}

TEST_F(Promotion, RelativePictureAddressesAreTheDocumentsAndAbsoluteOnesStandAsTheyAre) {
  ServedSite elsewhere;
  struct Case {
    std::string imgurl;
    ServedSite* server;
    std::string asked;
  };
  const Case cases[] = {
      {"/pics/root.png", &site, "/pics/root.png"},
      {"next.png", &site, "/docs/next.png"},
      {"../up.png", &site, "/up.png"},
      {elsewhere.url("/far/away.png"), &elsewhere, "/far/away.png"},
  };
  jsonurl = site.url("/docs/promo.json");
  for (const Case& c : cases) {
    site.write("docs/promo.json", document({{c.imgurl, "https://game.example/"}}));
    std::string file = c.asked.substr(1);
    c.server->write_png(file, solid(40, 10, {0, 255, 0, 255}));
    start();
    ASSERT_TRUE(frames_until([&] { return idle(); })) << c.imgurl;
    EXPECT_TRUE(banner().active_self()) << c.imgurl;
    EXPECT_TRUE(asked_for(*c.server, c.asked)) << c.imgurl;
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(Promotion, AFailedOrMalformedDocumentIsLoggedAndShowsNothing) {
  struct Case {
    const char* body;  // nullptr: no such document (404)
    const char* logged;
  };
  const Case cases[] = {
      {nullptr, "404"},
      {"{\"ads\": [", "promotion document"},
      {"[1, 2]", "promotion document"},
      {R"({"ads": "none"})", "ads: expected an array"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(site.root() / "promo.json");
    if (c.body) site.write("promo.json", c.body);
    start();
    ASSERT_TRUE(frames_until([&] { return idle(); })) << c.logged;
    Lines errs = errors();
    ASSERT_EQ(errs.size(), 1u) << c.logged;
    EXPECT_NE(errs[0].find(c.logged), std::string::npos) << errs[0];
    EXPECT_FALSE(fetcher().adslink) << c.logged;
    EXPECT_TRUE(fetcher().colec.ads.empty()) << c.logged;
    EXPECT_FALSE(banner().active_self()) << c.logged;
  }
}

// A field of the wrong type keeps its default with a line naming it, and the entry stays:
// its link is taken, and its empty picture address, which is the document itself, is no
// picture, so the banner stays hidden.
TEST_F(Promotion, AFieldOfTheWrongTypeIsNamedAndTheEntryKept) {
  site.write("promo.json", R"({"ads": [{"imgurl": 5, "adsurl": "https://x.example/"}]})");
  start();
  ASSERT_TRUE(frames_until([&] { return idle(); }));
  Lines errs = errors();
  ASSERT_FALSE(errs.empty());
  EXPECT_NE(errs[0].find("ads[0].imgurl: expected a string, got number; default kept"),
            std::string::npos)
      << errs[0];
  ASSERT_EQ(fetcher().colec.ads.size(), 1u);
  EXPECT_EQ(fetcher().colec.ads[0].adsurl, "https://x.example/");
  EXPECT_EQ(fetcher().adslink, "https://x.example/");
  EXPECT_FALSE(banner().active_self());
}

TEST_F(Promotion, AFailedPictureKeepsTheLinkAndTheBannerHidden) {
  site.write("promo.json", document({{"/missing.png", "https://game.example/"}}));
  start();
  ASSERT_TRUE(frames_until([&] { return idle(); }));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("404"), std::string::npos) << errors()[0];
  EXPECT_EQ(fetcher().adslink, "https://game.example/");
  EXPECT_FALSE(banner().active_self());
  EXPECT_FALSE(logged("downloadded"));
}

TEST_F(Promotion, ATapOpensTheChosenLinkAndLogsNothing) {
  site.write("promo.json", document({{"/p.png", "https://game.example/play?x=1&y=2"}}));
  site.write_png("p.png", solid(40, 10, {0, 255, 0, 255}));
  start();
  // A tap before the document has arrived finds no link.
  fetcher().openurl();
  EXPECT_TRUE(logged("emptylink"));
  ASSERT_TRUE(frames_until([&] { return idle(); }));
  const std::size_t before = engine->log().size();
  fetcher().openurl();
  EXPECT_EQ(engine->log().size(), before);
  EXPECT_EQ(launched, (std::vector<Lines>{{"xdg-open", "https://game.example/play?x=1&y=2"}}));
}

}  // namespace
}  // namespace brenvale
