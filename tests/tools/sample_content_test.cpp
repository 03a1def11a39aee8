// The generator's mascots: a fresh run writes the committed files byte for byte, every
// catalog and built-in picture shows its icon's silhouette, and the licence file credits the
// icons. What needs the icon set (fetched by tools/fetch-game-icons) skips without it, as a
// fresh clone has none; the committed pictures are checked either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/services/media/ImageCodec.hpp"
#include "support/TempDir.hpp"
#include "tools/MascotPainter.hpp"
#include "tools/SampleContent.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;
using tools::BadgeShape;
using tools::EmblemStyle;
using tools::MascotUse;
using tools::SampleContent;

const fs::path kAssets = fs::path(BRENVALE_SOURCE_DIR) / "assets";

bool icon_set_present() {
  return fs::is_regular_file(tools::IconSet::default_dir() / "icons.json");
}

TexturePtr decode(const fs::path& path) {
  const std::string bytes = TempDir::read_text(path);
  DecodedImage image =
      ImageCodec::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  EXPECT_TRUE(image) << path << ": " << image.error();
  return image.value_or(nullptr);
}

// Whether c lies near the straight line of the mascot's face gradient, from its top colour
// to its bottom one: what the face is filled with, and neither the badge nor the outline is.
bool face_coloured(Color32 c, const EmblemStyle& style) {
  if (c.a < 250) return false;
  const float p[3] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
  const float a[3] = {style.glyph_top.r, style.glyph_top.g, style.glyph_top.b};
  const float b[3] = {style.glyph_bottom.r, style.glyph_bottom.g, style.glyph_bottom.b};
  float along = 0, length = 0;
  for (int i = 0; i < 3; ++i) {
    along += (p[i] - a[i]) * (b[i] - a[i]);
    length += (b[i] - a[i]) * (b[i] - a[i]);
  }
  const float t = length > 0 ? std::clamp(along / length, 0.0f, 1.0f) : 0;
  float distance = 0;
  for (int i = 0; i < 3; ++i) {
    const float d = p[i] - (a[i] + t * (b[i] - a[i]));
    distance += d * d;
  }
  return std::sqrt(distance) < 0.06f;
}

double face_share(const Texture& picture, const EmblemStyle& style) {
  long face = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) face += face_coloured(picture.pixel(x, y), style);
  return static_cast<double>(face) / (picture.width() * picture.height());
}

TEST(MascotPictures, EveryCatalogAndBuiltInPictureDecodesWithAMascotFace) {
  const std::vector<MascotUse> uses = SampleContent::mascots();
  ASSERT_GE(uses.size(), 10u * 7 + 9);
  for (const MascotUse& use : uses) {
    TexturePtr picture = decode(kAssets / use.file);
    ASSERT_TRUE(picture) << use.file;
    EXPECT_EQ(picture->width(), use.pixels) << use.file;
    EXPECT_EQ(picture->height(), use.pixels) << use.file;
    // Not empty, and not a badge filled by its mascot's colours either.
    const double face = face_share(*picture, use.style);
    EXPECT_GT(face, 0.01) << use.file;
    EXPECT_LT(face, 0.7) << use.file;
    EXPECT_EQ(picture->pixel(0, 0).a, 0) << use.file;
  }
}

// A mascot alone is for laying over other pictures: clear around its outline, and no glow.
TEST(MascotPictures, AMascotAloneStandsOnATransparentGround) {
  int alone = 0;
  for (const MascotUse& use : SampleContent::mascots()) {
    if (use.style.shape != BadgeShape::None) continue;
    ++alone;
    TexturePtr picture = decode(kAssets / use.file);
    ASSERT_TRUE(picture) << use.file;
    long clear = 0, faint = 0;
    for (int y = 0; y < picture->height(); ++y)
      for (int x = 0; x < picture->width(); ++x) {
        const std::uint8_t a = picture->pixel(x, y).a;
        clear += a == 0;
        faint += a > 0 && a < 160;  // a glow would leave a wide faint band
      }
    const double area = static_cast<double>(picture->width()) * picture->height();
    EXPECT_GT(clear / area, 0.3) << use.file;
    EXPECT_LT(faint / area, 0.03) << use.file;
  }
  EXPECT_GE(alone, 11);  // at least one in each category
}

// The icon drawn alone in white, where the picture places it: the mascot's silhouette.
TexturePtr silhouette(const tools::MascotPainter& painter, const MascotUse& use) {
  EmblemStyle plain = use.style;
  plain.glyph_top = plain.glyph_bottom = plain.outline = {1, 1, 1, 1};
  plain.mascot_outline = 0;
  plain.mascot_glow = false;
  std::string error;
  const std::string body = painter.icons().body(plain.mascot, error);
  EXPECT_EQ(error, "") << use.file;
  tools::SvgPicture drawn =
      tools::SvgRaster::render(painter.document(body, plain, use.pixels), use.pixels);
  EXPECT_EQ(drawn.error, "") << use.file;
  return drawn.picture;
}

// Whether the silhouette's alpha is a at (x, y) and at r pixels from it in four directions:
// well inside (255) or well outside (0), away from the edge's blur and the outline.
bool all_at(const Texture& s, int x, int y, int r, std::uint8_t a) {
  return s.pixel(x, y).a == a && s.pixel(x - r, y).a == a && s.pixel(x + r, y).a == a &&
         s.pixel(x, y - r).a == a && s.pixel(x, y + r).a == a;
}

// Face colour fills the icon's silhouette in the committed picture, and little of it (around
// a mascot alone, none) lies outside: the picture shows that icon, not some other shape.
TEST(MascotPictures, EachPictureShowsItsIconsSilhouette) {
  if (!icon_set_present()) GTEST_SKIP() << "no icon set: run tools/fetch-game-icons";
  tools::MascotPainter painter;
  ASSERT_EQ(painter.load(tools::IconSet::default_dir()), "");
  for (const MascotUse& use : SampleContent::mascots()) {
    TexturePtr picture = decode(kAssets / use.file);
    TexturePtr shape = silhouette(painter, use);
    ASSERT_TRUE(picture && shape) << use.file;
    const int inner = std::max(1, use.pixels / 170), outer = std::max(2, use.pixels / 40);
    long inside = 0, inside_face = 0, outside = 0, outside_face = 0;
    for (int y = 0; y < use.pixels; ++y)
      for (int x = 0; x < use.pixels; ++x) {
        const bool face = face_coloured(picture->pixel(x, y), use.style);
        if (all_at(*shape, x, y, inner, 255)) {
          ++inside;
          inside_face += face;
        } else if (all_at(*shape, x, y, outer, 0)) {
          ++outside;
          outside_face += face;
        }
      }
    ASSERT_GT(inside, use.pixels * use.pixels / 100) << use.file << ": too small a silhouette";
    EXPECT_GT(static_cast<double>(inside_face) / inside, 0.97) << use.file;
    if (use.style.shape == BadgeShape::None) {
      EXPECT_EQ(outside_face, 0) << use.file;
    }
    // A badge's rim and sheen may come near the face's colours; a mascot alone has neither.
    EXPECT_LT(static_cast<double>(outside_face) / outside, 0.15) << use.file;
  }
}

std::set<std::string> files_below(const fs::path& root, const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root / folder))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), root).string());
  return files;
}

TEST(MascotPictures, AFreshRunWritesTheCommittedFilesByteForByte) {
  if (!icon_set_present()) GTEST_SKIP() << "no icon set: run tools/fetch-game-icons";
  TempDir out;
  SampleContent content(out.path(), tools::IconSet::default_dir());
  ASSERT_EQ(content.write(), "");
  std::set<std::string> written = files_below(out.path(), "");
  EXPECT_EQ(static_cast<int>(written.size()), content.files());
  for (const std::string& file : written)
    EXPECT_TRUE(TempDir::read_text(out / file) == TempDir::read_text(kAssets / file)) << file;
  // Nothing committed in the generated folders that a run no longer makes.
  for (const char* folder : {"server/quenmar", "server/promo", "builtin"})
    for (const std::string& file : files_below(kAssets, folder))
      EXPECT_EQ(written.count(file), 1u) << file << " is not made by the generator";
}

TEST(MascotLicences, TheLicenceFileCreditsTheSetAndNamesEveryIcon) {
  const std::string licences = TempDir::read_text(kAssets / "LICENSES.md");
  for (const char* needed :
       {"CC BY 3.0", "GameIcons", "https://creativecommons.org/licenses/by/3.0/",
        "@iconify-json/game-icons", "game-icons.net"})
    EXPECT_NE(licences.find(needed), std::string::npos) << needed;
  for (const MascotUse& use : SampleContent::mascots()) {
    const std::string& icon = use.style.mascot;
    // As a whole word of a list: "crown" must not pass on "queen-crown" alone.
    bool named = false;
    for (std::size_t at = licences.find(icon); at != std::string::npos && !named;
         at = licences.find(icon, at + 1)) {
      const char before = at > 0 ? licences[at - 1] : ' ';
      const char after = at + icon.size() < licences.size() ? licences[at + icon.size()] : ' ';
      named = (before == ' ' || before == ':') && (after == ',' || after == ' ' || after == ')');
    }
    EXPECT_TRUE(named) << icon << " of " << use.file << " is not credited";
  }
  if (!icon_set_present()) return;
  tools::IconSet set;
  ASSERT_EQ(set.load(tools::IconSet::default_dir()), "");
  EXPECT_NE(licences.find(set.author()), std::string::npos) << set.author();
  EXPECT_NE(licences.find(set.licence()), std::string::npos) << set.licence();
}

}  // namespace
}  // namespace brenvale
