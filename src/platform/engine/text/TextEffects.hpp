// The effects drawn around the logo text from its glyphs' distance fields: a drop shadow, an
// outer glow, a second outline outside the first and a 3D extrusion. Plain data, each effect
// off until asked for; a vector exporter reads the same numbers. Distances (the shadow's, the
// extrusion's depth) are in ems of the text as laid out; widths drawn from the field (the
// second outline, the glow, the shadow's softness) in its spreads, so every effect scales
// with the text, its stretch and the picture's size. Angles are degrees anticlockwise from
// the right of the picture, the way the effect falls.
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

// A closed range an effect's number may take.
struct EffectRange {
  float min = 0, max = 0;
  bool holds(float v) const { return v >= min && v <= max; }
  // Empty when v lies in the range; else "NAME V is outside MIN to MAX".
  std::string fault(const char* name, float v) const;
};

// Empty when every channel of c lies in 0 to 1; else what is wrong, naming it.
std::string colour_fault(const char* name, Color c);

struct TextShadow {
  static constexpr EffectRange kAngle{0, 360}, kDistance{0, 0.5f}, kSoftness{0, 1};
  bool on = false;
  Color colour{0, 0, 0, 1};
  float angle = 315;       // down and to the right
  float distance = 0.08f;  // ems
  float softness = 0.5f;   // 0 a hard edge, 1 as soft as the field reaches
  // Empty when every number is in its range; else the first that is not.
  std::string fault() const;
  friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

struct TextGlow {
  static constexpr EffectRange kSize{0.1f, 1}, kStrength{0, 1};
  bool on = false;
  Color colour{1, 0.84f, 0.2f, 1};
  float size = 0.8f;      // 1: as far as the field reaches beyond the outlines
  float strength = 0.9f;  // its opacity at the text's edge
  // Empty when every number is in its range; else the first that is not.
  std::string fault() const;
  friend bool operator==(const TextGlow&, const TextGlow&) = default;
};

struct TextOutline2 {
  static constexpr EffectRange kWidth{0.02f, 0.4f};
  bool on = false;
  Color colour{0, 0, 0, 1};
  float width = 0.25f;  // spreads of the field, outside the first outline
  // Empty when every number is in its range; else the first that is not.
  std::string fault() const;
  friend bool operator==(const TextOutline2&, const TextOutline2&) = default;
};

struct TextExtrusion {
  static constexpr EffectRange kDepth{0.01f, 0.5f}, kAngle{0, 360};
  // The far end of the side face is this share of the colour: the side darkens away.
  static constexpr float kEndShade = 0.45f;
  bool on = false;
  Color colour{0.55f, 0.08f, 0.1f, 1};
  float depth = 0.12f;  // ems
  float angle = 300;    // down, a little to the right
  // Empty when every number is in its range; else the first that is not.
  std::string fault() const;
  friend bool operator==(const TextExtrusion&, const TextExtrusion&) = default;
};

struct TextEffects {
  TextShadow shadow;
  TextGlow glow;
  TextOutline2 outline2;
  TextExtrusion extrusion;
  bool any() const { return shadow.on || glow.on || outline2.on || extrusion.on; }
  friend bool operator==(const TextEffects&, const TextEffects&) = default;
};

}  // namespace brenvale
