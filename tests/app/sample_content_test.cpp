// The sample content as it ships: its documents read into records the way the app reads
// them, and every address they imply answers from our asset server through our HTTP client.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/shell/Settings.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "server/AssetServer.hpp"
#include "support/SampleDocuments.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using test_support::CatalogDocument;
using test_support::NotificationDocument;
using test_support::PromotionDocument;

// Checks the sample content from two sides: the files on disk, read directly, and the same content
// fetched over HTTP. The fixture starts a server on the sample folder; tests fetch a document
// through fetch_text(), build the list of picture paths it implies and pass that to
// expect_pictures(), which downloads and measures them. The last test needs no server and decodes
// the pictures bundled with the app. The constants are the pixel sizes and the count that the
// picture files must match.
constexpr int kPictureSize = 512;
constexpr int kIconSize = 128;
constexpr int kBannerWidth = 600;
constexpr int kBannerHeight = 150;
constexpr int kBuiltinPictures = 8;

// A bad file is recorded as a failure and an empty T comes back, because gtest's ASSERT macros
// cannot be used in a function that returns a value. Callers therefore carry on with an empty
// document and need their own checks.
template <class T>
T parse_file(const fs::path& path) {
  JsonParsed<T> parsed = JsonReader::parse<T>(TempDir::read_text(path));
  EXPECT_TRUE(parsed) << path << ": " << parsed.error;
  return parsed ? *parsed.value : T{};
}

// The sample folder served on a free loopback port, and a client to ask it.
class SampleContentTest : public ::testing::Test {
 protected:
  // The server asks for port 0, so the system picks the port at start; url() gives a usable
  // address only after this. A fatal failure here keeps the test body from running.
  void SetUp() override { ASSERT_EQ(server_.start().error(), ""); }

  std::string url(const std::string& path) const { return "http://" + server_.address() + path; }

  // Fetches every path as a picture; each must decode to the size given beside it.
  void expect_pictures(const std::vector<std::pair<std::string, Vec2>>& wanted) {
    // Filled in the order of wanted, so that index i names the same picture in both lists below.
    std::vector<HttpRequestPtr> requests;
    for (const auto& [path, size] : wanted) requests.push_back(client_.get_texture(url(path)));
    ASSERT_TRUE(test_support::finish_requests(client_, requests));
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const HttpRequestPtr& r = requests[i];
      // Fatal, so that the status and the texture are read only from a request that succeeded.
      ASSERT_TRUE(r->ok()) << wanted[i].first << ": " << r->error();
      EXPECT_EQ(r->result().status, 200) << wanted[i].first;
      EXPECT_EQ(r->texture()->width(), wanted[i].second.x) << wanted[i].first;
      EXPECT_EQ(r->texture()->height(), wanted[i].second.y) << wanted[i].first;
    }
  }

  std::string fetch_text(const std::string& path) {
    HttpRequestPtr r = client_.get_text(url(path));
    EXPECT_TRUE(test_support::finish_requests(client_, {r}));
    EXPECT_TRUE(r->ok()) << path << ": " << r->error();
    return r->text();
  }

  // Declared before client_ and so destroyed after it: the server outlives the client that talks
  // to it.
  AssetServer server_{test_support::sample_server_dir(), "127.0.0.1", 0, [](const std::string&) {}};
  HttpClient client_;
};

TEST_F(SampleContentTest, CatalogOffersEnoughCategoriesWithUsableNames) {
  CatalogDocument catalog =
      parse_file<CatalogDocument>(test_support::sample_server_dir() / "catalog.json");
  ASSERT_GE(catalog.assets.size(), 10u);
  std::set<std::string> names;
  int locked = 0;
  for (const auto& entry : catalog.assets) {
    // The name goes unescaped into addresses and file names, which letters and digits allow.
    EXPECT_THAT(entry.Name, ::testing::MatchesRegex("[A-Za-z0-9]+")) << "a folder and a file name";
    EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name << " twice";
    EXPECT_GE(entry.Number, 6) << entry.Name;
    EXPECT_LE(entry.Number, 12) << entry.Name;
    locked += entry.locked ? 1 : 0;
  }
  // At least two entries are locked, and the next check leaves at least one open.
  EXPECT_GE(locked, 2);
  EXPECT_LT(locked, static_cast<int>(catalog.assets.size()));
}

TEST_F(SampleContentTest, EveryIconAndPictureOfTheCatalogIsServed) {
  JsonParsed<CatalogDocument> catalog =
      JsonReader::parse<CatalogDocument>(fetch_text(Settings::kCatalogPath));
  ASSERT_TRUE(catalog) << catalog.error;
  std::vector<std::pair<std::string, Vec2>> wanted;
  for (const auto& entry : catalog.value->assets) {
    // Pictures are numbered from 1 and carry the folder's name: an entry Fire with Number 8 asks
    // for icon.png and Fire1.png to Fire8.png, nine pictures in all.
    const std::string base = "/quenmar/" + entry.Name + "/";
    wanted.push_back({base + "icon.png", {kIconSize, kIconSize}});
    for (int i = 1; i <= entry.Number; ++i)
      wanted.push_back(
          {base + entry.Name + std::to_string(i) + ".png", {kPictureSize, kPictureSize}});
  }
  expect_pictures(wanted);
}

// A Number smaller than the pictures on the server would hide pictures; a folder for no
// entry would be dead weight.
TEST_F(SampleContentTest, CategoryFoldersHoldExactlyWhatTheCatalogNames) {
  CatalogDocument catalog =
      parse_file<CatalogDocument>(test_support::sample_server_dir() / "catalog.json");
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(test_support::sample_server_dir() / "quenmar"))
    folders.insert(e.path().filename().string());
  std::set<std::string> named;
  for (const auto& entry : catalog.assets) {
    named.insert(entry.Name);
    std::set<std::string> expected{"icon.png"};
    for (int i = 1; i <= entry.Number; ++i)
      expected.insert(entry.Name + std::to_string(i) + ".png");
    // Whole sets are compared, so a surplus file fails as surely as a missing one. If the folder
    // itself is missing, the iterator throws and the test fails before it reaches the comparison
    // of folder names.
    std::set<std::string> files;
    for (const auto& e :
         fs::directory_iterator(test_support::sample_server_dir() / "quenmar" / entry.Name))
      files.insert(e.path().filename().string());
    EXPECT_EQ(files, expected) << entry.Name;
  }
  EXPECT_EQ(folders, named);
}

// Each imgurl is appended to the server's address by url(), so it has to start with exactly one
// slash; a second one would make it an address on another host. The adsurl values are checked for
// their scheme and not fetched.
TEST_F(SampleContentTest, PromotionPicturesAreServedFromAddressesRelativeToTheDocument) {
  JsonParsed<PromotionDocument> promotions =
      JsonReader::parse<PromotionDocument>(fetch_text(Settings::kPromotionsPath));
  ASSERT_TRUE(promotions) << promotions.error;
  ASSERT_GE(promotions.value->ads.size(), 3u);
  std::vector<std::pair<std::string, Vec2>> wanted;
  for (const auto& ad : promotions.value->ads) {
    // A path from the server's root: the port is only known once the server runs.
    EXPECT_THAT(ad.imgurl, ::testing::MatchesRegex("/[^/].*\\.png")) << ad.imgurl;
    EXPECT_THAT(ad.adsurl, ::testing::StartsWith("https://")) << ad.adsurl;
    wanted.push_back({ad.imgurl, {kBannerWidth, kBannerHeight}});
  }
  expect_pictures(wanted);
}

TEST_F(SampleContentTest, NotificationsAreServedAndLieInTheFuture) {
  JsonParsed<NotificationDocument> notifications =
      JsonReader::parse<NotificationDocument>(fetch_text(Settings::kNotificationsPath));
  ASSERT_TRUE(notifications) << notifications.error;
  ASSERT_EQ(notifications.value->NOTIFS.size(), 3u);
  const std::regex form(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}) (AM|PM))");
  for (const auto& n : notifications.value->NOTIFS) {
    EXPECT_FALSE(n.Title.empty());
    EXPECT_FALSE(n.Text.empty());
    EXPECT_FALSE(n.SmallIcon.empty());
    EXPECT_FALSE(n.LargeIcon.empty());
    std::smatch m;
    // Fatal, because the groups of m are converted to numbers below and exist only after a match.
    ASSERT_TRUE(std::regex_match(n.FireTime, m, form)) << n.FireTime;
    // Compared with a fixed year and not with the clock, so the result does not depend on the day
    // of the run.
    EXPECT_GE(std::stoi(m[1]), 2027) << n.FireTime;
    int month = std::stoi(m[2]), day = std::stoi(m[3]), hour = std::stoi(m[4]);
    EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31) << n.FireTime;
    EXPECT_LT(std::stoi(m[5]), 60) << n.FireTime;
    // With AM only 00 to 12 are valid hours; 13 and later would fail the parse.
    EXPECT_LE(hour, m[6] == "AM" ? 12 : 23) << n.FireTime;
  }
}

// The built-in pictures ship with the app as transparent emblems: clear corners, solid middle.
TEST(SampleContent, BuiltinPicturesAreTransparentEmblems) {
  const fs::path dir = fs::path(BRENVALE_SOURCE_DIR) / "assets" / "builtin";
  std::vector<std::pair<std::string, int>> files{{"icon.png", kIconSize}};
  for (int i = 1; i <= kBuiltinPictures; ++i)
    files.push_back({"emblem" + std::to_string(i) + ".png", kPictureSize});
  for (const auto& [name, size] : files) {
    std::string bytes = TempDir::read_text(dir / name);
    DecodedImage image =
        ImageCodec::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(image) << name << ": " << image.error();
    const Texture& t = **image;
    EXPECT_EQ(t.width(), size) << name;
    EXPECT_EQ(t.height(), size) << name;
    EXPECT_EQ(t.pixel(0, 0).a, 0) << name;
    // Corners are sampled on one diagonal: for a size of 512 these are pixels 0 and 511, with the
    // middle at 256.
    EXPECT_EQ(t.pixel(size - 1, size - 1).a, 0) << name;
    EXPECT_EQ(t.pixel(size / 2, size / 2).a, 255) << name;
  }
}

}  // namespace
}  // namespace brenvale
