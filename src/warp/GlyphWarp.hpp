// The warp of one glyph of a run of text: where each point of the glyph, as laid out flat,
// goes in each warp shape. A pure function of the point, the glyph's flat place, the run it
// belongs to and the warp, with no scene behind it, so the logo text's quads, any other run
// of text and an export's glyph outlines are all bent alike.
//   arc      the glyph is lifted by the curve at its middle and turned to the curve's slope
//   squeeze  the heights of the glyph's corners are scaled by the curve (points between the
//            corners by the mix of their factors)
//   circle   the run is laid on a circle by its length along the baseline, each glyph upright
//            to it: letters and spaces keep their width at any bend; a positive bend puts the
//            circle's middle below the text, a negative one above it
//   wave     a sine along the baseline, one wavelength over the run: each glyph sits on it at
//            its middle, turned to its slope, never lifted or lowered further than
//            wave_amplitude
// The arc and the squeeze are the warp engine's own modes, computed exactly as it always has.
#pragma once

#include "platform/core/KeyframeCurve.hpp"
#include "platform/core/Math.hpp"
#include "warp/WarpShape.hpp"

namespace brenvale {

// The run of text a warp bends, as laid out flat, in the run's own units.
struct WarpRun {
  float min_x = 0;  // where the run starts across, and how wide it is
  float width = 0;
  int count = 0;       // its characters, visible or not: the squeeze splits them in halves
  float baseline = 0;  // the baseline the circle lays the run along (its first line's)
  float size = 0;      // an em of its font, as laid out
};

// One glyph of the run as laid out flat.
struct WarpGlyph {
  int index = 0;                                   // its character's place in the run
  float left = 0, bottom = 0, right = 0, top = 0;  // its quad
  float baseline = 0;                              // its line's baseline
};

// The warp in force.
struct Warp {
  WarpShape shape = WarpShape::Arc;
  // The bend: the arc's and the squeeze's curve scale, the circle's and the wave's amount,
  // -kFullBend to kFullBend as the bend slider gives it.
  float bend = 0;
  // The curve the arc and the squeeze follow (times the bend); unused by the others.
  const KeyframeCurve* curve = nullptr;
};

class GlyphWarp {
 public:
  // The bend slider's end: the circle at its tightest, the wave at its highest.
  static constexpr float kFullBend = 30;
  // At full bend a long run goes this far round its circle (radians)...
  static constexpr double kLongestTurn = 4.71238898038469;  // three quarters of a turn
  // ...on a circle no smaller than this many ems; the glyphs' tops meet inside a circle, so a
  // dip's circle is kept wide enough that a word space stays open between them.
  static constexpr double kSmallestHumpRadius = 1.2;
  static constexpr double kSmallestDipRadius = 4;
  // The wave's crest at full bend, in ems.
  static constexpr float kFullWave = 0.6f;

  // The warp of glyph, of run; curve must be set for the arc and the squeeze.
  GlyphWarp(const Warp& warp, const WarpRun& run, const WarpGlyph& glyph);

  // Where the glyph's point p (flat, in the run's units) goes; z is kept.
  Vec3 apply(Vec3 p) const;

  // The radius of the run's circle at bend (infinite at 0), in the run's units.
  static double circle_radius(float bend, const WarpRun& run);
  // How far the wave lifts or lowers a point at most (negative: it starts downwards).
  static float wave_amplitude(float bend, float size);

 private:
  void set_arc(const Warp& warp, const WarpRun& run);
  void set_squeeze(const Warp& warp, const WarpRun& run);
  void set_circle(const Warp& warp, const WarpRun& run);
  void set_wave(const Warp& warp, const WarpRun& run);
  Vec3 squeezed(Vec3 p) const;
  Vec3 turned(Vec3 p) const;

  WarpShape shape_ = WarpShape::Arc;
  bool flat_ = false;  // a circle or a wave of no bend leaves every point where it is
  WarpGlyph glyph_;
  float mid_ = 0;  // the middle of the glyph's quad across
  // Arc, circle and wave: the turn about the glyph's point (mid_, its baseline), then the
  // move of that point.
  float cos_ = 1, sin_ = 0;
  Vec2 move_;
  // Squeeze: the factors of the corners' heights (bottom-left, top-left, top-right,
  // bottom-right).
  float factors_[4] = {1, 1, 1, 1};
};

}  // namespace brenvale
