// The glyph distance fields kept on disk: a warm start draws exactly what a cold one does, and
// an entry that is damaged, truncated or from another state of the font file is rebuilt.
#include "platform/engine/text/GlyphDiskCache.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLobster = "/usr/share/fonts/opentype/lobster/lobster.otf";
const std::u32string kText = U"Brenvale Logo";

// A copy of a font in the scratch folder (so its time can change), and a cache folder.
class GlyphDiskCacheTest : public ::testing::Test {
 public:
  // copy_file throws when the system font is not installed, so the tests of this fixture need that
  // font on the machine.
  void SetUp() override { fs::copy_file(kLobster, font_path); }

  // The tests count on each call giving a font with no glyphs in memory yet, so that its requests
  // reach the one shared cache and show in its counters. A failed load is recorded as a test
  // failure and returns null.
  FontAssetPtr open_font() {
    FontLoad f = FontAsset::load(font_path.string(), cache);
    EXPECT_TRUE(f.ok()) << f.error();
    return f.value_or(nullptr);
  }

  // The glyph indices of kText in the font.
  static std::vector<std::uint32_t> glyphs_of(const FontAsset& font) {
    // Glyphs stay in shaping order and repeats are kept, so a glyph used twice is also asked for
    // twice.
    std::vector<std::uint32_t> out;
    for (const ShapedGlyph& g : font.shape(kText).glyphs) out.push_back(g.glyph);
    return out;
  }

  // A 400 x 200 frame with kText in the copied font, drawn by an engine caching in folder.
  static std::vector<std::uint8_t> draw_label(const fs::path& font, const fs::path& folder) {
    EngineOptions o;
    o.width = 400;
    o.height = 200;
    o.cache_dir = folder.string();
    // The engine lives only for this call, so nothing but the cache folder carries over from one
    // drawing to the next. The pixels are copied into the returned vector before the engine goes.
    Engine engine(o);
    engine.register_screen(0, "t", [&](Node& root) {
      Node& n = root.create_child("Label");
      n.rect().place({0.5f, 0.5f}, {0, 0}, {380, 160});
      auto& label = n.add_component<RichTextLabel>();
      label.set_font(engine.fonts().load(font.string()).value_or(nullptr));
      label.set_font_size(72);
      label.set_text("Brenvale Logo");
    });
    engine.load_screen(0);
    engine.frame();
    const Texture& t = engine.frame_buffer();
    return {t.data(), t.data() + t.size_bytes()};
  }

  // Members are initialised in declaration order, so the scratch folder has to come before the two
  // paths built from it.
  TempDir scratch;
  fs::path font_path = scratch / "lobster.otf";
  std::shared_ptr<GlyphDiskCache> cache =
      std::make_shared<GlyphDiskCache>(scratch / "cache", nullptr);
};

// Compares the metrics, the whole distance field and the ink box with no tolerance; the glyph
// index is printed to tell which glyph differed.
void expect_same_glyph(const SdfGlyph& a, const SdfGlyph& b, std::uint32_t index) {
  EXPECT_EQ(a.width, b.width) << index;
  EXPECT_EQ(a.height, b.height) << index;
  EXPECT_EQ(a.left, b.left) << index;
  EXPECT_EQ(a.top, b.top) << index;
  EXPECT_EQ(a.distance, b.distance) << index;
  EXPECT_EQ(std::tie(a.ink_x0, a.ink_y0, a.ink_x1, a.ink_y1),
            std::tie(b.ink_x0, b.ink_y0, b.ink_x1, b.ink_y1))
      << index;
}

TEST_F(GlyphDiskCacheTest, AWarmStartReadsEveryGlyphAndMatchesARenderByteForByte) {
  // This font is given no disk cache, so its glyphs are a reference that a bad entry cannot
  // affect.
  FontLoad uncached = FontAsset::load(font_path.string());
  ASSERT_TRUE(uncached.ok());
  const std::vector<std::uint32_t> glyphs = glyphs_of(**uncached);
  FontAssetPtr cold = open_font();
  for (std::uint32_t g : glyphs) cold->glyph(g);
  // Taken after the cold pass, this count must stay unchanged through the warm one. Requiring it
  // to be above zero shows that the cold pass did go through the cache.
  const std::size_t cold_misses = cache->misses();
  EXPECT_GT(cold_misses, 0u);

  FontAssetPtr warm = open_font();
  for (std::uint32_t g : glyphs) expect_same_glyph(*warm->glyph(g), *(*uncached)->glyph(g), g);
  EXPECT_EQ(cache->misses(), cold_misses) << "the warm font rendered a glyph again";
  EXPECT_GT(cache->hits(), 0u);
}

TEST_F(GlyphDiskCacheTest, AWarmEngineDrawsTheSamePixelsAsAColdOne) {
  const fs::path folder = scratch / "engine-cache";
  const auto cold = draw_label(font_path, folder);
  // Without this check an engine that stored nothing would pass as well, since both drawings would
  // then be cold.
  ASSERT_TRUE(fs::exists(folder / "glyphs"));
  const auto warm = draw_label(font_path, folder);
  const auto uncached = draw_label(font_path, {});
  EXPECT_EQ(warm, cold);
  EXPECT_EQ(warm, uncached);
}

TEST_F(GlyphDiskCacheTest, ADamagedEntryIsRebuiltIdenticalAndStoredAgain) {
  const std::uint32_t index = glyphs_of(*open_font()).front();
  // The glyph is copied by value because the font it comes from is a temporary that ends with this
  // statement.
  const SdfGlyph rendered = *FontAsset::load(font_path.string()).value()->glyph(index);
  struct Damage {
    const char* name;
    // Lambdas without captures convert to plain function pointers; each one edits the entry's
    // bytes in place.
    void (*apply)(std::string& bytes);
  } damages[] = {
      {"a texel flipped", [](std::string& b) { b.back() ^= 0x40; }},
      {"truncated by one", [](std::string& b) { b.pop_back(); }},
      {"cut inside the header", [](std::string& b) { b.resize(20); }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"a byte too many", [](std::string& b) { b.push_back('x'); }},
      {"another glyph's index", [](std::string& b) { b[16] ^= 1; }},
      {"foreign magic", [](std::string& b) { b[0] = 'X'; }},
  };
  FontAssetPtr first = open_font();
  first->glyph(index);
  // The key joins the font file's stamp, the sampling size, the spread and the glyph index. All
  // four must equal what the font itself used, or this would name another file.
  const fs::path file = cache->file_of(
      {FontStamp::of(font_path.string()), FontAsset::kSamplingSize, FontAsset::kSpread, index});
  ASSERT_TRUE(fs::exists(file));
  const std::string sound = TempDir::read_text(file);
  for (const Damage& d : damages) {
    // Each round starts from the sound bytes, so one kind of damage never adds to the one before.
    std::string bytes = sound;
    d.apply(bytes);
    TempDir::write_text(file, bytes);
    const std::size_t misses = cache->misses();
    expect_same_glyph(*open_font()->glyph(index), rendered, index);
    // Exactly one more miss means the damaged entry was refused and the glyph rendered once.
    // Identical file bytes afterwards show that the entry was rewritten whole, not patched or left
    // alone.
    EXPECT_EQ(cache->misses(), misses + 1) << d.name << " was taken as sound";
    EXPECT_EQ(TempDir::read_text(file), sound) << d.name << " was not stored again";
  }
}

TEST_F(GlyphDiskCacheTest, AFontFileWithAnotherTimeMissesAndReplacesItsEntries) {
  const std::uint32_t index = glyphs_of(*open_font()).front();
  open_font()->glyph(index);
  const std::size_t misses = cache->misses();
  // Only the time changes, not the contents, so the glyph must come out the same while its old
  // entry no longer counts. A full hour is well beyond the resolution of file times.
  fs::last_write_time(font_path, fs::last_write_time(font_path) + std::chrono::hours(1));
  FontAssetPtr touched = open_font();
  expect_same_glyph(*touched->glyph(index),
                    *FontAsset::load(font_path.string()).value()->glyph(index), index);
  EXPECT_EQ(cache->misses(), misses + 1);
  // The file now keeps its new time, so another fresh font has to find the entry that the touched
  // one stored.
  open_font()->glyph(index);
  EXPECT_EQ(cache->misses(), misses + 1) << "the rebuilt entry was not kept";
}

TEST_F(GlyphDiskCacheTest, AnUnwritableCacheIsLoggedOnceAndGlyphsStillDraw) {
  // A regular file in the folder's place makes creating the folder fail whatever rights the user
  // has, which permission bits would not ensure for root.
  TempDir::write_text(scratch / "blocked", "a file where the folder should be");
  // Declared before the cache that holds its address, so it is destroyed after it.
  DebugLog log;
  auto blocked = std::make_shared<GlyphDiskCache>(scratch / "blocked", &log);
  FontAssetPtr font = FontAsset::load(font_path.string(), blocked).value_or(nullptr);
  FontAssetPtr plain = FontAsset::load(font_path.string()).value_or(nullptr);
  for (std::uint32_t g : glyphs_of(*font)) expect_same_glyph(*font->glyph(g), *plain->glyph(g), g);
  // Several glyphs were asked for, yet one line is expected, so the failure is not reported per
  // glyph. The assertion also guards the front() call below against an empty log.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.lines().front().text.find("glyph cache: cannot create"), std::string::npos);
}

}  // namespace
}  // namespace brenvale
