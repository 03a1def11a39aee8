/*
 * Draws a set of shapes, pictures and glyphs in several ways and demands the same pixels each
 * time. A drawing limited to a region, cut by a nested clip or split into bands on separate
 * threads has to equal the matching part of the whole drawing to the bit, so that a part of the
 * screen can be redrawn without a seam. Measuring has to leave the frame buffer alone while still
 * giving bounds that hold every changed pixel and a digest that changes with the input. Each case
 * starts from a freshly cleared renderer, and the results are compared through its target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/text/GlyphPainter.hpp"
#include "platform/engine/text/TextEffectsPainter.hpp"

namespace brenvale {
namespace {

constexpr int kWidth = 160, kHeight = 120;
const Color kClear{0.1f, 0.2f, 0.3f, 1};

// Colours vary with both x and y, so sampling a neighbouring texel by mistake shows up. Every
// fourth column is wholly transparent, which also puts hard alpha steps inside the picture.
Texture translucent_picture() {
  Texture t(11, 7, PixelFormat::RGBA32);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.set_pixel(x, y,
                  {static_cast<std::uint8_t>(x * 23), static_cast<std::uint8_t>(y * 31),
                   static_cast<std::uint8_t>(x * y * 3),
                   static_cast<std::uint8_t>(x % 4 == 0 ? 0 : (x * 41 + y * 67) % 256)});
  return t;
}

// A round blob's distance field: 128 on the outline, rising inside.
SdfGlyph blob_glyph() {
  SdfGlyph g;
  g.width = 24, g.height = 28;
  g.distance.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      // The factor 0.8 stretches the circle into an ellipse, 8 texels from centre to side and 10
      // from centre to top. At 16 steps per unit of d, the field reaches 0 where d is -8 and comes
      // close to 255 at the centre.
      float d = 8 - std::hypot(x - 11.5f, (y - 13.5f) * 0.8f);
      g.distance[y * g.width + x] =
          static_cast<std::uint8_t>(std::clamp(128 + d * 16, 0.0f, 255.0f));
    }
  // Has to come after the distances are filled in, since it works from them.
  g.find_ink();
  return g;
}

// Both are shared by the primitives through pointers, so they live as long as the program and are
// not changed after being built; the threaded test reads them from several threads at once.
const Texture kPicture = translucent_picture();
const SdfGlyph kGlyph = blob_glyph();

struct Primitive {
  const char* name;
  // Lets GoogleTest print a failing parameter by its name instead of dumping the bytes of the
  // struct.
  friend void PrintTo(const Primitive& p, std::ostream* os) { *os << p.name; }
  std::function<void(Renderer&)> draw;
};

void glyph_quad(Renderer& r, Vec3 at, float degrees, Vec3 scale, float outline) {
  const Vec3 corners[4] = {{0, 0, 0}, {0, 28, 0}, {24, 28, 0}, {24, 0, 0}};
  // A different colour at each corner, two of them translucent, so an error in blending across the
  // quad changes pixels even where the glyph's shape is the same.
  const Color colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.8f}, {1, 1, 0, 0.6f}};
  GlyphStyle style;
  style.outline = {0, 0, 0, 1};
  style.outline_width = outline;
  paint_glyph(r, Mat4::trs(at, Quaternion::euler({0, 0, degrees}), scale),
              {corners, kGlyphQuadUvs, colors}, kGlyph, style);
}

// The blob twice, side by side and turned, with every effect under it.
void effects_on_blobs(Renderer& r) {
  // The first quad reaches x = 24 and the second starts at 20, so the glyphs' boxes overlap, and
  // effects of one fall on the other. The second is also slanted, its top shifted 2 units right.
  static const Vec3 corners[8] = {{0, 0, 0},  {0, 28, 0},  {24, 28, 0}, {24, 0, 0},
                                  {20, 2, 0}, {22, 30, 0}, {46, 28, 0}, {44, 0, 0}};
  static const Color colors[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
  const std::vector<EffectGlyph> glyphs = {{{corners, kGlyphQuadUvs, colors}, &kGlyph},
                                           {{corners + 4, kGlyphQuadUvs, colors}, &kGlyph}};
  TextEffects e;
  e.shadow = {true, {0, 0, 0, 0.7f}, 200, 0.2f, 0.8f};
  e.glow = {true, {1, 0.9f, 0.1f, 1}, 1, 0.9f};
  e.outline2 = {true, {0, 1, 1, 1}, 0.2f};
  e.extrusion = {true, {0.8f, 0.1f, 0.2f, 1}, 0.3f, 290};
  GlyphStyle style;
  style.outline = {0, 0, 0, 1};
  style.outline_width = 0.3f;
  const Mat4 world = Mat4::trs({47.3f, 40.6f, 0}, Quaternion::euler({0, 0, 17}), {1.6f, 1.4f, 1});
  // Effects of both glyphs go down before either glyph is painted. Painting glyph by glyph would
  // lay the second one's shadow and glow over the first.
  paint_text_effects(r, world, 28, glyphs, e, style);
  for (const EffectGlyph& g : glyphs) paint_glyph(r, world, g.quad, *g.glyph, style);
}

BoxStyle picture_style() {
  BoxStyle st = BoxStyle::solid({1, 0.9f, 0.8f, 0.9f});
  st.texture = &kPicture;
  return st;
}

// Positions, scales and angles are mostly fractions, so edges fall between pixels and their
// blending depends on exact coordinates. A region that computed its coordinates from its own
// corner instead of the screen's could round differently and fail here.
const Primitive kPrimitives[] = {
    {"TurnedRoundedBorderedBox",
     [](Renderer& r) {
       BoxStyle st{{1, 0.5f, 0, 0.9f}, {0, 0.5f, 1, 1}, 9, 2.5f, {1, 1, 1, 1}};
       r.draw_box(Mat4::trs({80.3f, 60.6f, 0}, Quaternion::euler({0, 0, 23}), {1.3f, 0.9f, 1}),
                  {-40, -25, 80, 50}, st);
     }},
    {"UnturnedPicture",
     [](Renderer& r) {
       r.draw_box(Mat4::trs({12.4f, 9.8f, 0}, {}, {5.7f, 4.1f, 1}), {0, 0, 22, 21},
                  picture_style());
     }},
    {"TurnedPicture",
     [](Renderer& r) {
       r.draw_box(Mat4::trs({70, 50, 0}, Quaternion::euler({0, 0, -31}), {3.1f, 3.1f, 1}),
                  {-11, -7, 22, 14}, picture_style());
     }},
    {"TurnedRoundedTintedPartOfPicture",
     [](Renderer& r) {
       BoxStyle st = picture_style();
       st.uv = {0.2f, 0.15f, 0.6f, 0.7f};
       st.corner_radius = 4;
       st.tint = Color{0.3f, 1, 0.6f, 1};
       r.draw_box(Mat4::trs({81.7f, 58.3f, 0}, Quaternion::euler({0, 0, 10}), {4.3f, 3.9f, 1}),
                  {-9, -6, 18, 12}, st);
     }},
    {"ShrunkPicture",
     [](Renderer& r) {
       r.draw_box(Mat4::trs({45.6f, 30.1f, 0}, {}, {0.37f, 0.41f, 1}), {0, 0, 190, 130},
                  picture_style());
     }},
    {"GlyphMagnified",
     [](Renderer& r) {
       glyph_quad(r, {20.7f, 10.2f, 0}, 0, {4.3f, 3.7f, 1}, 0);
     }},
    {"GlyphTurnedWithOutline",
     [](Renderer& r) {
       glyph_quad(r, {90.1f, 5.5f, 0}, 37, {3.2f, 2.6f, 1}, 0.4f);
     }},
    {"GlyphSkewedFar",
     [](Renderer& r) {
       // Turned by 200 degrees around (150, 100), this quad runs off the right and bottom edges of
       // the screen, so clipping at the frame itself is tested too.
       glyph_quad(r, {150, 100, 0}, 200, {2.2f, 5.1f, 1}, 0.2f);
     }},
    {"TextWithEveryEffect", effects_on_blobs},
};

Renderer fresh() {
  Renderer r;
  r.resize(kWidth, kHeight);
  r.set_clear_color(kClear);
  r.clear();
  return r;
}

// Regions that cut through the shapes at odd rows and columns, and one past the edge.
const PixelBounds kRegions[] = {
    {0, 0, kWidth, kHeight}, {37, 0, 38, kHeight}, {41, 23, 97, 71},   {3, 50, 159, 51},
    {88, 61, 160, 120},      {0, 0, 43, 29},       {121, 7, 200, 300}, {59, 33, 60, 34},
};

class ClipIndependence : public ::testing::TestWithParam<Primitive> {};

TEST_P(ClipIndependence, ARegionDrawnAloneMatchesTheWholeDrawingThere) {
  Renderer whole = fresh();
  GetParam().draw(whole);
  const Color32 clear = fresh().target().pixel(0, 0);
  for (const PixelBounds& region : kRegions) {
    Renderer part = fresh();
    // Set after fresh() has cleared the full frame, so pixels outside the region hold the clear
    // colour and any stray drawing there is noticed.
    part.set_region(region);
    GetParam().draw(part);
    // One region reaches to 200, 300, past the 160 by 120 frame. Only the part inside the frame
    // can hold drawn pixels.
    const PixelBounds inside = region.intersection(part.whole());
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool in = x >= inside.x0 && x < inside.x1 && y >= inside.y0 && y < inside.y1;
        Color32 expected = in ? whole.target().pixel(x, y) : clear;
        ASSERT_EQ(part.target().pixel(x, y), expected)
            << "region " << region.x0 << "," << region.y0 << " at " << x << "," << y;
      }
  }
}

TEST_P(ClipIndependence, ANestedClipInsideARegionMatchesTheNestedClipAlone) {
  // Counted from the top this covers rows 39.5 to 99.5, so its lower edge cuts through row 99, the
  // last row of the region below. Half-covered pixels there have to come out alike.
  const Rect clip{30.5f, 20.5f, 70, 60};  // screen units, origin bottom-left
  Renderer whole = fresh();
  whole.push_clip(clip);
  GetParam().draw(whole);
  Renderer part = fresh();
  part.set_region({50, 40, 90, 100});
  part.push_clip(clip);
  GetParam().draw(part);
  // Compares just the region's own pixels: outside it the second renderer holds the clear colour,
  // while the first goes on drawing up to the clip.
  for (int y = 40; y < 100; ++y)
    for (int x = 50; x < 90; ++x) ASSERT_EQ(part.target().pixel(x, y), whole.target().pixel(x, y));
}

TEST_P(ClipIndependence, BandsDrawnAtOnceOnTheirOwnThreadsMatchTheWholeDrawing) {
  Renderer whole = fresh();
  GetParam().draw(whole);
  // Uneven bands, each thread drawing its own into the one frame buffer.
  const int cuts[] = {0, 1, 17, 18, 45, 46, 80, 119, kHeight};
  Renderer banded = fresh();
  // Sized before a thread starts, because the threads hold references into it and growing it would
  // move the renderers. Each thread uses its own element.
  std::vector<Renderer> bands(std::size(cuts) - 1);
  std::vector<std::thread> threads;
  // The index is captured by value since the loop changes it while threads run. The rest is
  // captured by reference and outlives them, as they are joined below.
  for (std::size_t i = 0; i + 1 < std::size(cuts); ++i)
    threads.emplace_back([&, i] {
      bands[i].draw_into(banded, {0, cuts[i], kWidth, cuts[i + 1]});
      // Clears from within the thread, so it has to stay inside the band: a wider clear could wipe
      // rows another thread has already drawn.
      bands[i].clear();
      GetParam().draw(bands[i]);
    });
  // The frame buffer may be read only once every thread has finished writing to it.
  for (std::thread& t : threads) t.join();
  ASSERT_EQ(std::memcmp(banded.target().data(), whole.target().data(), whole.target().size_bytes()),
            0);
}

TEST_P(ClipIndependence, MeasuringTouchesNoPixelAndBoundsEveryPixelDrawn) {
  Renderer measured = fresh();
  measured.set_measuring(true);
  measured.begin_record(0);
  GetParam().draw(measured);
  const Renderer::Record record = measured.end_record();
  const Renderer blank = fresh();
  // Compares the entire buffer with an untouched one, so even a single pixel written while
  // measuring fails the test.
  ASSERT_EQ(
      std::memcmp(measured.target().data(), blank.target().data(), measured.target().size_bytes()),
      0);
  Renderer whole = fresh();
  GetParam().draw(whole);
  int drawn = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // A pixel that equals the cleared one counts as not drawn, even if a transparent texel
      // covers it. The bounds may be larger than the visible shape but not smaller.
      if (whole.target().pixel(x, y) == blank.target().pixel(x, y)) continue;
      ++drawn;
      ASSERT_TRUE(x >= record.bounds.x0 && x < record.bounds.x1 && y >= record.bounds.y0 &&
                  y < record.bounds.y1)
          << x << "," << y;
    }
  // Without this, a primitive that drew nothing would pass, since no pixel would have been
  // checked.
  EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPrimitive, ClipIndependence, ::testing::ValuesIn(kPrimitives),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DrawRecord, TheDigestFollowsEveryInputAndTheClip) {
  // Begins every record with the same number, 7, and on a fresh renderer, so two digests can
  // differ only through what the given function does.
  auto digest = [](const std::function<void(Renderer&)>& draw) {
    Renderer r = fresh();
    r.set_measuring(true);
    r.begin_record(7);
    draw(r);
    return r.end_record().digest;
  };
  auto box = [](Color c, float x, float radius) {
    // Copies the colour, position and radius, because the returned function runs after box() has
    // returned and its parameters are gone.
    return [=](Renderer& r) {
      r.draw_box(Mat4::trs({x, 30, 0}, {}, {1, 1, 1}), {0, 0, 40, 30}, {c, c, radius});
    };
  };
  const auto base = digest(box({1, 0, 0, 1}, 10, 0));
  EXPECT_EQ(base, digest(box({1, 0, 0, 1}, 10, 0)));
  EXPECT_NE(base, digest(box({1, 0, 0, 0.99f}, 10, 0)));
  EXPECT_NE(base, digest(box({1, 0, 0, 1}, 10.25f, 0)));
  EXPECT_NE(base, digest(box({1, 0, 0, 1}, 10, 3)));
  // The same box, which spans x = 10 to 50, now cut at 30. Its own arguments are unchanged, so the
  // difference has to come from the clip.
  EXPECT_NE(base, digest([&](Renderer& r) {
              r.push_clip({0, 0, 30, 100});
              box({1, 0, 0, 1}, 10, 0)(r);
            }));
  const auto glyph = digest([](Renderer& r) { glyph_quad(r, {20, 10, 0}, 0, {2, 2, 1}, 0); });
  EXPECT_NE(glyph, digest([](Renderer& r) { glyph_quad(r, {20, 10, 0}, 0, {2, 2, 1}, 0.1f); }));
  EXPECT_NE(glyph, digest([](Renderer& r) { glyph_quad(r, {20, 10, 0}, 1, {2, 2, 1}, 0); }));
}

}  // namespace
}  // namespace brenvale
