// The layout presets of the editor as designed: where each puts the logo text, how it turns,
// stretches, outlines, colours and bends it. Two pages of six.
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
};

class PresetDesigns {
 public:
  static constexpr int kPerPage = 6;
  static const std::array<PresetDesign, 12>& all();
};

}  // namespace brenvale
