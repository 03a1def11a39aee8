// Distance fields made off the UI thread: a glyph a worker makes, and the cache file it writes,
// are byte for byte those of the UI thread's own render; a font or its workers going while jobs
// are queued or under way loses nothing and hangs nothing; a font file replaced since it was
// opened is never rendered by a worker.
#include "platform/engine/text/GlyphWorkers.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/engine/text/FontAsset.hpp"
#include "platform/engine/text/GlyphDiskCache.hpp"
#include "platform/engine/text/GlyphTable.hpp"
#include "support/TempDir.hpp"

namespace brenvale {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLobster = "/usr/share/fonts/opentype/lobster/lobster.otf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::u32string kText = U"Brenvale Logo Studio 0123456789 ÆØÅ ĳ";

// The distinct glyphs of kText in font, first use first.
std::vector<std::uint32_t> glyphs_of(const FontAsset& font) {
  std::vector<std::uint32_t> out;
  std::set<std::uint32_t> seen;
  for (const ShapedGlyph& g : font.shape(kText).glyphs)
    if (seen.insert(g.glyph).second) out.push_back(g.glyph);
  return out;
}

FontAssetPtr open(const std::string& path, std::shared_ptr<GlyphDiskCache> disk = nullptr,
                  std::shared_ptr<GlyphWorkers> workers = nullptr) {
  FontLoad f = FontAsset::load(path, std::move(disk), std::move(workers));
  EXPECT_TRUE(f.ok()) << f.error();
  return f.value_or(nullptr);
}

void expect_same_glyph(const SdfGlyph& a, const SdfGlyph& b, std::uint32_t index) {
  EXPECT_EQ(std::tie(a.width, a.height, a.left, a.top), std::tie(b.width, b.height, b.left, b.top))
      << index;
  EXPECT_EQ(a.distance, b.distance) << index;
  EXPECT_EQ(std::tie(a.ink_x0, a.ink_y0, a.ink_x1, a.ink_y1),
            std::tie(b.ink_x0, b.ink_y0, b.ink_x1, b.ink_y1))
      << index;
}

std::unique_ptr<SdfFace> ui_face(const std::string& path) {
  Result<std::unique_ptr<SdfFace>> opened =
      SdfFace::open(path, FontAsset::kSamplingSize, FontAsset::kSpread);
  return opened ? std::move(*opened) : nullptr;
}

// A glyph made on a worker's own face (run on this thread, so the test knows which path made
// it) equals the UI thread's render, and so does the entry it stores on disk.
TEST(GlyphWorkers, AWorkerMakesTheSameTexelsAndCacheFilesAsTheUiThread) {
  for (const char* path : {kLobster, kDejaVu}) {
    SCOPED_TRACE(path);
    TempDir scratch;
    auto ui_cache = std::make_shared<GlyphDiskCache>(scratch / "ui", nullptr);
    auto worker_cache = std::make_shared<GlyphDiskCache>(scratch / "worker", nullptr);
    FontAssetPtr ui = open(path, ui_cache);
    GlyphTable table(path, FontAsset::kSamplingSize, FontAsset::kSpread, worker_cache);
    const std::vector<std::uint32_t> glyphs = glyphs_of(*ui);
    ASSERT_GT(glyphs.size(), 20u);
    for (std::uint32_t g : glyphs) {
      ASSERT_EQ(table.reserve(g), Reservation::Made);
      table.run(g);
    }
    ASSERT_EQ(table.done_count(), glyphs.size()) << "a worker gave a glyph up";
    const FontStamp stamp = FontStamp::of(path);
    // Another font's face: a glyph it rendered would show.
    const std::unique_ptr<SdfFace> unused_face = ui_face(path == kDejaVu ? kLobster : kDejaVu);
    for (std::uint32_t g : glyphs) {
      expect_same_glyph(*table.get(g, *unused_face), *ui->glyph(g), g);
      const GlyphKey key{stamp, FontAsset::kSamplingSize, FontAsset::kSpread, g};
      EXPECT_EQ(TempDir::read_text(worker_cache->file_of(key)),
                TempDir::read_text(ui_cache->file_of(key)))
          << g;
    }
    // No temporary file is left beside the entries.
    for (const auto& e : fs::recursive_directory_iterator(scratch / "worker")) {
      if (e.is_regular_file()) {
        EXPECT_EQ(e.path().extension(), ".sdf") << e.path();
      }
    }
    // A font that reads the worker's cache reads every glyph back and renders none.
    FontAssetPtr warm = open(path, worker_cache);
    const std::size_t misses = worker_cache->misses();
    for (std::uint32_t g : glyphs) expect_same_glyph(*warm->glyph(g), *ui->glyph(g), g);
    EXPECT_EQ(worker_cache->misses(), misses);
  }
}

// The UI thread asking for glyphs while the workers make them, taking over queued ones and
// waiting for those under way, always gets the single-threaded texels.
TEST(GlyphWorkers, GlyphsTakenWhileWorkersRunMatchTheSingleThreadedRender) {
  TempDir scratch;
  auto workers = std::make_shared<GlyphWorkers>(3);
  auto disk = std::make_shared<GlyphDiskCache>(scratch / "cache", nullptr);
  for (int round = 0; round < 2; ++round) {  // a cold cache, then the one the first round left
    FontAssetPtr reference = open(kLobster);
    FontAssetPtr font = open(kLobster, disk, workers);
    const std::vector<std::uint32_t> glyphs = glyphs_of(*reference);
    for (std::uint32_t g : glyphs) font->prefetch(g);
    font->prefetch(glyphs.back(), true);
    for (std::uint32_t g : glyphs) expect_same_glyph(*font->glyph(g), *reference->glyph(g), g);
    EXPECT_EQ(font->cached_glyph_count(), glyphs.size());
  }
}

// Fonts and workers going away with jobs queued and under way: the queued ones are dropped,
// the running ones finish on the table they hold, and a font that outlives its workers makes
// its glyphs itself, the prefetched-but-dropped ones included.
TEST(GlyphWorkers, StoppingWithJobsQueuedLosesNothingAndHangsNothing) {
  FontAssetPtr reference = open(kDejaVu);
  const std::vector<std::uint32_t> glyphs = glyphs_of(*reference);
  {
    auto workers = std::make_shared<GlyphWorkers>(2);
    FontAssetPtr gone = open(kDejaVu, nullptr, workers);
    for (std::uint32_t g : glyphs) gone->prefetch(g);
    gone.reset();  // the font goes first; its workers stop at the end of the scope
  }
  auto workers = std::make_shared<GlyphWorkers>(2);
  FontAssetPtr font = open(kDejaVu, nullptr, workers);
  for (std::uint32_t g : glyphs) font->prefetch(g);
  workers->stop();
  EXPECT_FALSE(workers->post(nullptr, 0)) << "a stopped pool took a job";
  for (std::uint32_t g : glyphs) font->prefetch(g);  // refused: nothing stays queued
  for (std::uint32_t g : glyphs) expect_same_glyph(*font->glyph(g), *reference->glyph(g), g);
}

// A worker opens a face of its own from the path, so a file replaced since the font was
// opened would give other glyphs: the worker leaves the glyph to the UI thread's face instead.
TEST(GlyphWorkers, AFontFileReplacedSinceOpeningIsLeftToTheUiThread) {
  TempDir scratch;
  const fs::path path = scratch / "font.otf";
  fs::copy_file(kLobster, path);
  FontAssetPtr reference = open(kLobster);
  const std::unique_ptr<SdfFace> face = ui_face(path.string());
  GlyphTable table(path.string(), FontAsset::kSamplingSize, FontAsset::kSpread, nullptr);
  const fs::path other = scratch / "other.ttf";
  fs::copy_file(kDejaVu, other);
  fs::rename(other, path);
  const std::uint32_t g = glyphs_of(*reference).front();
  ASSERT_EQ(table.reserve(g), Reservation::Made);
  table.run(g);
  EXPECT_EQ(table.done_count(), 0u) << "a worker rendered the replaced file";
  expect_same_glyph(*table.get(g, *face), *reference->glyph(g), g);
}

TEST(GlyphWorkers, TheDefaultThreadCountLeavesACoreToTheUiThread) {
  const unsigned n = GlyphWorkers::default_thread_count();
  EXPECT_GE(n, 1u);
  EXPECT_LE(n, GlyphWorkers::kMaxThreads);
  EXPECT_LE(n, std::max(1u, std::thread::hardware_concurrency() - 1));
}

}  // namespace
}  // namespace brenvale
