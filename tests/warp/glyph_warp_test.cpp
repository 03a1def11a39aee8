// The warp shapes on real text in the editor's fonts: the circle keeps each advance along the
// baseline and stands every glyph upright to one circle, a word space stays open on it at any
// bend, the wave keeps within its amplitude, and any point of a glyph goes with its corners.
#include "warp/GlyphWarp.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/design/editor/DisplayFonts.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/text/TextLayout.hpp"
#include "support/TestScreen.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {
namespace {

using test_support::TestScreen;

struct P {
  double x = 0, y = 0;
};
P operator+(P a, P b) {
  return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
P operator*(P a, double k) {
  return {a.x * k, a.y * k};
}
double dot(P a, P b) {
  return a.x * b.x + a.y * b.y;
}
double cross(P a, P b) {
  return a.x * b.y - a.y * b.x;
}
double length(P a) {
  return std::sqrt(dot(a, a));
}
P unit(P a) {
  return a * (1 / length(a));
}
P at(Vec3 v) {
  return {v.x, v.y};
}

// A text laid out flat and bent by the warp engine, as the editor lays out and bends it.
struct Bent {
  TextInfo flat, bent;
  float size = 0;           // the em, as laid out
  std::vector<int> glyphs;  // the visible characters, in order
  std::vector<int> spaces;  // the spaces, each between two visible characters
  const Vec3* quad(const TextInfo& info, int i) const {
    const CharacterInfo& c = info.characters[static_cast<std::size_t>(i)];
    return &info.meshes[static_cast<std::size_t>(c.material_index)]
                .vertices[static_cast<std::size_t>(c.vertex_index)];
  }
  double mid(int i) const { return (at(quad(flat, i)[0]).x + at(quad(flat, i)[2]).x) * 0.5; }
  double baseline(int i) const { return flat.characters[static_cast<std::size_t>(i)].baseline; }
  // Glyph i's own axes as bent: along its baseline and up.
  P along(int i) const { return unit(at(quad(bent, i)[3]) - at(quad(bent, i)[0])); }
  P up(int i) const { return unit(at(quad(bent, i)[1]) - at(quad(bent, i)[0])); }
  // Where bent glyph i puts flat point p, its quad moved as one piece.
  P place(int i, P p) const {
    const P q0 = at(quad(flat, i)[0]);
    return at(quad(bent, i)[0]) + along(i) * (p.x - q0.x) + up(i) * (p.y - q0.y);
  }
  // The glyph's middle on its baseline, as bent.
  P anchor(int i) const { return place(i, {mid(i), baseline(i)}); }
  // The edge of glyph i's ink, flat: the first and the last inked texel of each row of its
  // distance field, at their places in the quad.
  std::vector<P> ink(int i) const {
    const SdfGlyph& g = *shaped.chars[static_cast<std::size_t>(i)].glyph;
    const P low = at(quad(flat, i)[0]), high = at(quad(flat, i)[2]);
    auto point = [&](int x, int y) {
      return P{low.x + (x + 0.5) / g.width * (high.x - low.x),
               high.y - (y + 0.5) / g.height * (high.y - low.y)};
    };
    std::vector<P> edge;
    for (int y = 0; y < g.height; ++y) {
      int first = -1, last = -1;
      for (int x = 0; x < g.width; ++x)
        if (g.distance[static_cast<std::size_t>(y) * g.width + x] >= 128) {
          if (first < 0) first = x;
          last = x;
        }
      if (first < 0) continue;
      edge.push_back(point(first, y));
      edge.push_back(point(last, y));
    }
    return edge;
  }
  std::vector<P> bent_ink(int i) const {
    std::vector<P> edge = ink(i);
    for (P& p : edge) p = place(i, p);
    return edge;
  }

  ShapedText shaped;  // the glyphs, as the label shaped them
};

// The least distance between two sets of points.
double distance(const std::vector<P>& a, const std::vector<P>& b) {
  double d = INFINITY;
  for (P p : a)
    for (P q : b) d = std::min(d, length(p - q));
  return d;
}

// A label 1600 units wide with the warp engine on its node, as the editor has them.
class Label {
 public:
  Label(const std::string& font, const std::string& text, float spacing = 0)
      : screen_(
            [](Node& canvas) {
              Node& n = canvas.create_child("Logo");
              n.rect().place({0.5f, 0.5f}, {0, 0}, {1600, 300});
              n.add_component<RichTextLabel>();
              auto& w = n.add_component<WarpTextExample>();
              // The editor's arc.
              w.wrapcurv = std::make_shared<KeyframeCurve>(std::vector<Keyframe>{
                  {0, 0, 6.5f, 6.5f}, {0.5f, 2.5f, 0, 0}, {1, 0, -6.5f, -6.5f}});
            },
            1800, 400) {
    label_ = screen_.node("Logo").get_component<RichTextLabel>();
    warp_ = screen_.node("Logo").get_component<WarpTextExample>();
    FontLoad loaded = screen_.engine.fonts().load(font);
    EXPECT_TRUE(loaded.ok()) << font << ": " << loaded.error();
    font_ = loaded.value_or(nullptr);
    label_->set_font(font_);
    label_->set_font_size(90);
    label_->set_text(text);
    label_->set_letter_spacing(spacing);
    screen_.frames(1);
  }

  // The text flat, then bent at once by a fresh warp task.
  Bent bend(WarpShape shape, float amount) {
    Bent out;
    label_->force_mesh_update();
    out.flat = label_->text_info();
    out.size = label_->laid_out_size();
    warp_->wraptype = shape != WarpShape::Squeeze;
    warp_->wrap_shape = shape;
    warp_->CurveScale = amount;
    warp_->startcurving();
    out.bent = label_->text_info();
    out.shaped = shape_text(font_, label_->text());
    for (int i = 0; i < out.flat.character_count; ++i) {
      if (out.flat.characters[static_cast<std::size_t>(i)].visible)
        out.glyphs.push_back(i);
      else if (!out.glyphs.empty() && i + 1 < out.flat.character_count)
        out.spaces.push_back(i);
    }
    return out;
  }

 private:
  TestScreen screen_;
  FontAssetPtr font_;
  RichTextLabel* label_ = nullptr;
  WarpTextExample* warp_ = nullptr;
};

Bent bend(const std::string& font, const std::string& text, WarpShape shape, float amount) {
  return Label(font, text).bend(shape, amount);
}

// The fonts of the editor's font row, by file.
std::vector<std::string> editor_fonts() {
  std::vector<std::string> files;
  for (const DisplayFont& face : DisplayFonts::kFaces)
    files.push_back(face.file[0] == '/' ? face.file
                                        : std::string(BRENVALE_SOURCE_DIR "/assets/") + face.file);
  return files;
}

TEST(GlyphWarp, CircleKeepsEachAdvanceAlongTheBaselineAtFullBendBothWays) {
  for (const std::string& font : editor_fonts())
    for (const char* text : {"NIGHT WOLVES", "LEGEND", "AB"})
      for (float amount : {-30.0f, 30.0f}) {
        SCOPED_TRACE(font + " " + text + " " + std::to_string(amount));
        const Bent b = bend(font, text, WarpShape::Circle, amount);
        ASSERT_GE(b.glyphs.size(), 2u);
        // The circle's middle, where the first and the last glyph's up lines meet.
        const int first = b.glyphs.front(), last = b.glyphs.back();
        const P centre =
            b.anchor(first) + b.up(first) * (cross(b.anchor(last) - b.anchor(first), b.up(last)) /
                                             cross(b.up(first), b.up(last)));
        for (std::size_t k = 0; k + 1 < b.glyphs.size(); ++k) {
          const int g = b.glyphs[k], h = b.glyphs[k + 1];
          const double flat = b.mid(h) - b.mid(g);
          const P from = b.anchor(g) - centre, to = b.anchor(h) - centre;
          // Along the baseline: the arc between the two glyphs' middles.
          const double along = length(from) * std::abs(std::atan2(cross(from, to), dot(from, to)));
          EXPECT_NEAR(along / flat, 1, 0.002) << "between characters " << g << " and " << h;
          // Even straight across, within a few hundredths on the tightest circle.
          EXPECT_NEAR(length(to - from) / flat, 1, 0.04)
              << "between characters " << g << " and " << h;
        }
        // Each glyph keeps its shape: only moved and turned.
        for (int g : b.glyphs) {
          const Vec3* f = b.quad(b.flat, g);
          const Vec3* q = b.quad(b.bent, g);
          EXPECT_NEAR(length(at(q[3]) - at(q[0])), f[3].x - f[0].x, 1e-2) << g;
          EXPECT_NEAR(length(at(q[1]) - at(q[0])), f[1].y - f[0].y, 1e-2) << g;
          EXPECT_NEAR(dot(b.along(g), b.up(g)), 0, 1e-4) << g;
        }
        // And the text is bent, not flat.
        const P up_first = b.up(first), up_last = b.up(last);
        const double turn = std::abs(std::atan2(cross(up_first, up_last), dot(up_first, up_last)));
        EXPECT_GT(turn, 0.05) << "radians between the first glyph's up and the last's";
      }
}

// The centre of the circle through three points.
P circumcentre(P a, P b, P c) {
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  const double aa = dot(a, a), bb = dot(b, b), cc = dot(c, c);
  return {(aa * (b.y - c.y) + bb * (c.y - a.y) + cc * (a.y - b.y)) / d,
          (aa * (c.x - b.x) + bb * (a.x - c.x) + cc * (b.x - a.x)) / d};
}

TEST(GlyphWarp, CircleStandsEveryGlyphUprightToOneCircle) {
  for (float amount : {-30.0f, -9.0f, 4.0f, 30.0f}) {
    SCOPED_TRACE(amount);
    const Bent b = bend(DisplayFonts::kFaces[0].file, "NIGHT WOLVES", WarpShape::Circle, amount);
    const std::vector<int>& g = b.glyphs;
    const P centre =
        circumcentre(b.anchor(g.front()), b.anchor(g[g.size() / 2]), b.anchor(g.back()));
    const double radius = length(b.anchor(g.front()) - centre);
    // A hump's circle lies below the text, a dip's above it.
    EXPECT_EQ(centre.y<b.anchor(g[g.size() / 2]).y, amount> 0);
    for (int i : g) {
      const P out = b.anchor(i) - centre;
      EXPECT_NEAR(length(out) / radius, 1, 1e-3) << "character " << i << " is off the circle";
      // Up is away from the middle on a hump, towards it in a dip.
      EXPECT_NEAR(dot(b.up(i), unit(out)), amount > 0 ? 1 : -1, 1e-4) << "character " << i;
    }
  }
}

// The complaint was "NIGHTWOLVES": at a strong negative bend the arc turns the glyphs on
// either side of a space towards each other until their tops meet. On the circle the gap
// between their inks, over the whole height of the letters, keeps much of what it has flat.
TEST(GlyphWarp, AWordSpaceNeverClosesOnTheCircle) {
  for (const std::string& font : editor_fonts())
    for (const char* text : {"NIGHT WOLVES", "WAR MACHINE", "T W"}) {
      Label label(font, text);
      for (int whole = -30; whole <= 30; whole += 5) {
        const auto amount = static_cast<float>(whole);
        SCOPED_TRACE(font + " " + text + " " + std::to_string(amount));
        const Bent b = label.bend(WarpShape::Circle, amount);
        ASSERT_FALSE(b.spaces.empty());
        for (int s : b.spaces) {
          const int before = s - 1, after = s + 1;
          const double flat = distance(b.ink(before), b.ink(after));
          ASSERT_GT(flat, 0) << "the flat text has a gap at " << s;
          const double gap = distance(b.bent_ink(before), b.bent_ink(after));
          EXPECT_GE(gap, 0.35 * flat) << "the space at " << s;
        }
      }
    }
}

// The editor's first font at the bend's end: the arc all but closes the space, the circle
// keeps it open.
TEST(GlyphWarp, TheCircleKeepsTheSpaceThatTheArcClosesAtAStrongNegativeBend) {
  Label label(DisplayFonts::kFaces[0].file, "NIGHT WOLVES");
  auto gap = [&](WarpShape shape) {
    const Bent b = label.bend(shape, -30);
    return distance(b.bent_ink(4), b.bent_ink(6)) / distance(b.ink(4), b.ink(6));
  };
  EXPECT_LT(gap(WarpShape::Arc), 0.15);
  EXPECT_GT(gap(WarpShape::Circle), 0.35);
}

TEST(GlyphWarp, WaveLiftsEachGlyphUprightNeverBeyondItsAmplitude) {
  for (float amount : {-30.0f, -12.0f, 12.0f, 30.0f}) {
    SCOPED_TRACE(amount);
    const Bent b =
        bend(DisplayFonts::kFaces[0].file, "NIGHT WOLVES ARE HERE", WarpShape::Wave, amount);
    const double amplitude = GlyphWarp::wave_amplitude(amount, b.size);
    EXPECT_NEAR(std::abs(amplitude), GlyphWarp::kFullWave * b.size * std::abs(amount) / 30, 1e-3);
    double highest = 0;
    for (int g : b.glyphs) {
      const Vec3* f = b.quad(b.flat, g);
      const Vec3* q = b.quad(b.bent, g);
      const double lift = q[0].y - f[0].y;
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(q[k].x, f[k].x, 1e-3) << "character " << g << " moved across";
        EXPECT_NEAR(q[k].y - f[k].y, lift, 1e-3) << "character " << g << " is not upright";
      }
      EXPECT_LE(std::abs(lift), std::abs(amplitude) + 1e-3) << "character " << g;
      highest = std::max(highest, std::abs(lift));
    }
    EXPECT_GT(highest, 0.9 * std::abs(amplitude)) << "the wave reaches its crest";
    // The first quarter of the wave rises for a positive bend.
    EXPECT_EQ(b.quad(b.bent, b.glyphs[2])[0].y > b.quad(b.flat, b.glyphs[2])[0].y, amount > 0);
  }
}

TEST(GlyphWarp, NoBendLeavesTheCircleAndTheWaveFlat) {
  for (WarpShape shape : {WarpShape::Circle, WarpShape::Wave}) {
    const Bent b = bend(DisplayFonts::kFaces[0].file, "FLAT OUT", shape, 0);
    for (std::size_t m = 0; m < b.flat.meshes.size(); ++m)
      EXPECT_EQ(b.bent.meshes[m].vertices, b.flat.meshes[m].vertices) << warp_shape_name(shape);
  }
}

// An export maps a glyph's outline point by point: a point between the corners goes where
// the corners, moved as one piece, take it.
TEST(GlyphWarp, APointBetweenTheCornersGoesWithThem) {
  const KeyframeCurve arch({{0, 0, 6.5f, 6.5f}, {0.5f, 2.5f, 0, 0}, {1, 0, -6.5f, -6.5f}});
  const WarpRun run{-300, 600, 9, 10, 80};
  const WarpGlyph glyph{2, -150, -10, -100, 70, 10};
  const Vec3 corners[4] = {{-150, -10, 0}, {-150, 70, 0}, {-100, 70, 0}, {-100, -10, 0}};
  for (WarpShape shape : {WarpShape::Arc, WarpShape::Circle, WarpShape::Wave}) {
    for (float amount : {-30.0f, 17.0f}) {
      SCOPED_TRACE(std::string(warp_shape_name(shape)) + " " + std::to_string(amount));
      const GlyphWarp w({shape, amount, &arch}, run, glyph);
      Vec3 q[4];
      for (int k = 0; k < 4; ++k) q[k] = w.apply(corners[k]);
      // A point a quarter across and two thirds up.
      const Vec3 p = w.apply({-150 + 50 * 0.25f, -10 + 80 * (2.0f / 3), 0});
      const P want = at(q[0]) + (at(q[3]) - at(q[0])) * 0.25 + (at(q[1]) - at(q[0])) * (2.0 / 3);
      EXPECT_NEAR(p.x, want.x, 1e-3);
      EXPECT_NEAR(p.y, want.y, 1e-3);
      EXPECT_EQ(p.z, 0);
    }
  }
  // The squeeze scales a point's height by its corners' factors, mixed by where it lies.
  const GlyphWarp squeeze({WarpShape::Squeeze, 3, &arch}, run, glyph);
  const float left = squeeze.apply(corners[1]).y / corners[1].y;
  const float right = squeeze.apply(corners[2]).y / corners[2].y;
  ASSERT_NE(left, right) << "the top corners lean";
  const Vec3 half_way = squeeze.apply({-125, 70, 0});
  EXPECT_NEAR(half_way.y / 70, (left + right) / 2, 1e-5);
}

}  // namespace
}  // namespace brenvale
