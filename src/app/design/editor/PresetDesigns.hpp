// The layout presets of the editor as designed: where each puts the logo text, how it turns,
// stretches, outlines, colours and bends it, and where the tag line goes. Two pages of six;
// each keeps the text and the tag line off the emblem's middle and the hint line.
#pragma once

#include <array>

#include "platform/core/Math.hpp"

namespace brenvale {

struct PresetDesign {
  const char* name;
  Vec2 position;
  Vec3 rotation;
  Vec2 scale;
  Color32 outline;
  Color top;
  Color bottom;
  float amount;  // the bend, for the main slider
  bool wrap;
  // The tag line: its centre in the text's rectangle (under the text when y is negative), its
  // size and its bend.
  Vec2 tagline{0, -60};
  float tagline_size = 26;
  float tagline_bend = 0;
};

class PresetDesigns {
 public:
  static constexpr int kPerPage = 6;
  static const std::array<PresetDesign, 12>& all();
};

}  // namespace brenvale
