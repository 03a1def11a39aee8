// The emblem as a layer of the logo, for the editor workspace: keeps its placement and puts it
// on the logo picture's node (place, size, turn, tint, in front of the text or behind it), and
// says what a gesture does to it while it is the layer the gestures move. The place the screen
// design gives the picture is its home, taken before the first change; an offset is counted
// from it in sides of the capture area. UI thread only.
#pragma once

#include <optional>

#include "history/EmblemPlacement.hpp"
#include "platform/core/Math.hpp"

namespace brenvale {

class Node;
class PinchGestureRecognizer;
class PressDragGestureRecognizer;
class RawImageView;
class TwistGestureRecognizer;
class Uimanager;

class EmblemLayer {
 public:
  const EmblemPlacement& placement() const { return placement_; }
  // The logo picture takes p (a new picture keeps it: it is the node's, not the texture's).
  void place(Uimanager& ui, const EmblemPlacement& p);

  // What a report does to the emblem; each is true when its attempt fades the text from it,
  // as for the text. A running pinch scales it within the placement's range.
  bool pinch(Uimanager& ui, PinchGestureRecognizer& gesture);
  // A running twist turns it.
  bool twist(Uimanager& ui, TwistGestureRecognizer& gesture);
  // A press takes the finger's offset to the emblem's centre; the drag after it moves the
  // emblem so that the point under the finger stays under it, its offset kept in range.
  bool press_drag(Uimanager& ui, PressDragGestureRecognizer& gesture);

  // The rectangle the picture is drawn in, in its node's local units (the node's own with no
  // picture).
  static Rect drawn_rect(const RawImageView& picture);

 private:
  // The capture area's side in the units of the picture's parent (the area itself).
  static float side(const Uimanager& ui);
  // The screen point in the units of the picture's parent.
  static Vec2 parent_point(const Node& picture, Vec2 screen);
  Vec2 home(const Node& picture);
  void put_in_order(Uimanager& ui, Node& picture) const;

  EmblemPlacement placement_;
  std::optional<Vec2> home_;
  Vec2 grab_;  // finger minus the picture's anchored position when a drag began
};

}  // namespace brenvale
