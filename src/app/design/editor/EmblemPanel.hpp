// The emblem's layer controls, in a column beside the capture area's right edge, shown while
// the gestures are on and move the emblem: FRONT and BEHIND (the lit one in force) and the
// tint swatches (OFF: the picture's own colours), and
// the ring in the capture area that marks the layer the gestures move. After a design is put
// back, the column relights what is in force.
#pragma once

#include <array>

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;
class Uimanager;
struct EditorParts;

class EmblemPanel {
 public:
  // The tints, after OFF, as the swatches Tint1 ... show them.
  static constexpr std::array<Color, 9> kTints = {{
      {1, 1, 1, 1},
      {1.0f, 0.84f, 0.20f, 1},
      {1.0f, 0.55f, 0.10f, 1},
      {0.95f, 0.16f, 0.16f, 1},
      {1.0f, 0.30f, 0.75f, 1},
      {0.55f, 0.25f, 0.95f, 1},
      {0.15f, 0.40f, 1.0f, 1},
      {0.20f, 0.90f, 1.0f, 1},
      {0.45f, 0.95f, 0.25f, 1},
  }};

  // The column's place among the canvas's children, under the panels that slide over it.
  static void place(Node& canvas);
  // After place and the history column's build: the controls call ui, the ring goes into the
  // capture area over both layers.
  static void build(Node& canvas, const EditorParts& parts, Uimanager& ui);
};

}  // namespace brenvale
