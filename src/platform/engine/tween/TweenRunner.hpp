// Tweens of a rectangle's anchored position (both or x only), rotation (the shortest way) and
// vertical scale: from where it is to a target over a duration, eased out. A new tween of the
// same property of the same node replaces the old one; a removed node's tweens end quietly.
#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Object.hpp"

namespace brenvale {

class Node;

class TweenRunner {
 public:
  void move_anchored(Node& node, Vec2 target, float seconds);
  void move_anchored_x(Node& node, float target_x, float seconds);
  void rotate(Node& node, Vec3 euler_degrees, float seconds);
  void scale_y(Node& node, float target_y, float seconds);

  // Steps every tween by dt seconds; true when any tween moved something.
  bool advance(double dt);
  std::size_t active() const { return tweens_.size(); }

  // The easing used by every tween (quadratic ease-out).
  static float ease(float t);

 private:
  enum class Property { Position, PositionX, Rotation, ScaleY };
  struct Tween {
    Handle<Node> node;
    Property property;
    float duration = 0;
    float elapsed = 0;
    Vec2 from_pos{}, to_pos{};
    Quaternion from_rot{}, to_rot{};
    float from_scale = 0, to_scale = 0;
  };
  void add(Tween t);
  static void apply(Tween& t, float k);

  std::vector<Tween> tweens_;
};

}  // namespace brenvale
