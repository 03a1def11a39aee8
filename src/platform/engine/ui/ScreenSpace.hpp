// Where a UI rectangle lies on the screen, in pixels, and how the canvas's units compare with
// the screen's: the geometry that captures and exports take their areas from. It reads nodes
// and changes nothing.
#pragma once

#include "platform/core/Math.hpp"

namespace brenvale {

class CanvasScaler;
class Node;

class ScreenSpace {
 public:
  // The screen rectangle (pixels, origin bottom-left) of a centre-pivot UI rectangle.
  static Rect centred(const Node& t);
  // The screen rectangle with its origin at the top-left corner, honouring the pivot; the
  // screen's height is that of t's engine (0 without one).
  static Rect from_top_left(const Node& t);
  // Screen width over the scaler's reference width (1 without a scaler).
  static float canvas_ratio(int screen_width, const CanvasScaler* scaler);
  // t's size times ratio.
  static Vec2 fit_size(const Node& t, float ratio);
};

}  // namespace brenvale
