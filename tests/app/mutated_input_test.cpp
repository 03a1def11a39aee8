// Damaged input, made by flipping, cutting and splicing bytes of valid documents and
// pictures, must come back as a clear failure or a value: never a crash, a hang or a read
// past a buffer (the sanitizer build runs these too). Seeds are fixed, so runs repeat.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/shell/SettingsFile.hpp"
#include "platform/host/HeadlessDriver.hpp"
#include "platform/services/media/ImageCodec.hpp"
#include "support/SampleDocuments.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

// Each test takes a valid picture or document, damages it with mutate() and hands the result to
// one reader, 400 times per input. No test predicts which copies still load, since a changed byte
// inside a quoted string can leave a valid document. They check that a failure carries text and
// that a decoded picture has a plausible size. The generators start from fixed numbers, so one
// extra draw shifts the damage that follows it in that test.
constexpr int kRounds = 400;

// One damaged copy of original: a few byte flips, a cut, or a slice repeated.
std::string mutate(const std::string& original, std::mt19937& rng) {
  std::string s = original;
  // pick(n) draws from 0 to n - 1, and with n = 0 that bound would wrap to the largest size_t, so
  // empty input has to leave here.
  if (s.empty()) return s;
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  switch (pick(4)) {
    case 0:
      // The bound is drawn again at each check. i = 0 is below even the smallest bound, 1, and i =
      // 8 is not below the largest, 8, so one to eight bytes are overwritten.
      for (int i = 0; i < 1 + static_cast<int>(pick(8)); ++i)
        s[pick(s.size())] = static_cast<char>(pick(256));
      break;
    case 1:
      s.resize(pick(s.size()));
      break;
    case 2: {
      std::size_t at = pick(s.size());
      // substr stops at the end of the string, so the slice can be shorter than the length drawn.
      s.insert(at, s.substr(pick(s.size()), 1 + pick(64)));
      break;
    }
    default:
      s.erase(pick(s.size()), 1 + pick(16));
      break;
  }
  return s;
}

std::string bytes_of(const EncodedImage& e) {
  return {e->begin(), e->end()};
}

std::vector<std::uint8_t> as_bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

Texture picture() {
  // The largest channel values are 39 * 6 = 234, 23 * 10 = 230 and 128 + 39 = 167, so none wraps
  // in its byte.
  Texture t(40, 24, PixelFormat::RGBA32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 10), 99,
                   static_cast<std::uint8_t>(128 + x)});
  return t;
}

TEST(MutatedInput, DamagedPicturesDecodeOrFailWithText) {
  Texture t = picture();
  for (const std::string& original :
       {bytes_of(ImageCodec::encode_png(t)), bytes_of(ImageCodec::encode_jpeg(t, 90))}) {
    std::mt19937 rng(7);
    for (int i = 0; i < kRounds; ++i) {
      auto r = ImageCodec::decode(as_bytes(mutate(original, rng)));
      if (!r) {
        EXPECT_FALSE(r.error().empty());
        continue;
      }
      EXPECT_GT((*r)->width(), 0);
      // Widened to 64 bits before multiplying, so a huge product cannot wrap to a small one and
      // pass.
      EXPECT_LE(static_cast<std::uint64_t>((*r)->width()) * (*r)->height(),
                ImageCodec::kDefaultMaxPixels);
    }
  }
}

TEST(MutatedInput, DamagedDocumentsParseOrFailWithText) {
  const std::string catalog =
      R"({"assets":[{"Name":"Fire","Number":8,"locked":false},{"name":"Gamepad","Number":4,"locked":true}]})";
  const std::string notes =
      R"({"NOTIFS":[{"Title":"New","Text":"Emblems","SmallIcon":"s","LargeIcon":"l","FireTime":"2027-01-15 06:30 PM"}]})";
  std::mt19937 rng(11);
  for (int i = 0; i < kRounds; ++i) {
    auto c = JsonReader::parse<test_support::CatalogDocument>(mutate(catalog, rng));
    EXPECT_TRUE(c.value.has_value() || !c.error.empty());
    auto n = JsonReader::parse<test_support::NotificationDocument>(mutate(notes, rng));
    EXPECT_TRUE(n.value.has_value() || !n.error.empty());
  }
}

TEST(MutatedInput, DamagedDriverScriptsAreAcceptedOrRefusedWithText) {
  const std::string script =
      R"([{"frames":2},{"tap":"Editor/TopBar/Next"},{"slide":"Editor/Styling/WarpDrop/Warp/Bend/Slider","value":4},)"
      R"({"pinch":{"at":[500,900],"scale":2,"seconds":0.2}},{"dump":"/","depth":1},{"log":true}])";
  std::mt19937 rng(13);
  for (int i = 0; i < kRounds; ++i) {
    Result<nlohmann::json> parsed = HeadlessDriver::parse(mutate(script, rng));
    if (!parsed) {
      EXPECT_FALSE(parsed.error().empty());
    }
  }
}

TEST(MutatedInput, DamagedSettingsFilesLoadOrStopWithOneLine) {
  const std::string settings =
      R"({"AssetHost":"127.0.0.1:8080","AdsFill":0.5,"AdsFailToShow":false,"StoreLink":"https://x.example/a"})";
  TempDir dir;
  std::mt19937 rng(17);
  for (int i = 0; i < kRounds; ++i) {
    auto file = dir.write("settings.json", mutate(settings, rng));
    auto load = SettingsFile::read(file.string(), Environment({{"HOME", dir.path()}}));
    if (!load.error.empty()) {
      EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
    }
  }
}

}  // namespace
}  // namespace brenvale
