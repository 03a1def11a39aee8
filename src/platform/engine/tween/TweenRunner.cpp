// Advancing and applying tweens.
#include "platform/engine/tween/TweenRunner.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/Node.hpp"

namespace brenvale {

namespace {

// Moves a node's rectangle from its present value to a target over time. The public calls record
// both ends, add() drops rivals and stores the tween, and advance() turns elapsed time into an
// eased fraction that apply() writes to the node. Stored tweens stand still until advance() is
// called; a duration of zero or less lands on the target at once, without being stored.
Quaternion slerp_shortest(Quaternion a, Quaternion b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation; flipping one end when the dot is negative
  // takes the shorter arc.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa, wb;
  // Nearly equal rotations make sin(theta) almost zero, too small to divide by, so plain linear
  // weights serve; the normalising below restores unit length.
  if (dot > 0.9995f) {
    wa = 1 - t, wb = t;
  } else {
    float theta = std::acos(std::clamp(dot, -1.0f, 1.0f));
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  }
  Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace

float TweenRunner::ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Halfway in time is already 0.75 of the way: 1 - 0.5 * 0.5.
  return 1 - (1 - t) * (1 - t);
}

void TweenRunner::add(Tween t) {
  std::erase_if(tweens_, [&](const Tween& o) {
    // Position and PositionX both write x, so either one replaces the other.
    bool same_x = (o.property == Property::Position || o.property == Property::PositionX) &&
                  (t.property == Property::Position || t.property == Property::PositionX);
    return o.node == t.node && (o.property == t.property || same_x);
  });
  if (t.duration <= 0) {
    apply(t, 1);
    return;
  }
  tweens_.push_back(std::move(t));
}

void TweenRunner::move_anchored(Node& node, Vec2 target, float seconds) {
  Tween t{&node, Property::Position, seconds};
  t.from_pos = node.rect().anchored_position();
  t.to_pos = target;
  add(std::move(t));
}

void TweenRunner::move_anchored_x(Node& node, float target_x, float seconds) {
  Tween t{&node, Property::PositionX, seconds};
  t.from_pos = node.rect().anchored_position();
  t.to_pos = {target_x, t.from_pos.y};
  add(std::move(t));
}

void TweenRunner::rotate(Node& node, Vec3 euler, float seconds) {
  Tween t{&node, Property::Rotation, seconds};
  t.from_rot = node.rect().local_rotation();
  t.to_rot = Quaternion::euler(euler);
  add(std::move(t));
}

void TweenRunner::scale_y(Node& node, float target_y, float seconds) {
  Tween t{&node, Property::ScaleY, seconds};
  t.from_scale = node.rect().local_scale().y;
  t.to_scale = target_y;
  add(std::move(t));
}

void TweenRunner::apply(Tween& t, float k) {
  Node* n = t.node.get();
  if (!n) return;
  RectTransform& r = n->rect();
  switch (t.property) {
    case Property::Position:
      r.set_anchored_position(lerp(t.from_pos, t.to_pos, k));
      break;
    case Property::PositionX:
      // y is read afresh, so changes made to it during the tween survive.
      r.set_anchored_position({lerp(t.from_pos.x, t.to_pos.x, k), r.anchored_position().y});
      break;
    case Property::Rotation:
      r.set_local_rotation(k >= 1 ? t.to_rot : slerp_shortest(t.from_rot, t.to_rot, k));
      break;
    case Property::ScaleY: {
      Vec3 s = r.local_scale();
      r.set_local_scale({s.x, lerp(t.from_scale, t.to_scale, k), s.z});
      break;
    }
  }
}

bool TweenRunner::advance(double dt) {
  if (tweens_.empty()) return false;
  // Taking the list out lets unfinished tweens be pushed back while the loop runs; finished ones
  // and those without a node are left behind.
  std::vector<Tween> now;
  now.swap(tweens_);
  for (Tween& t : now) {
    if (!t.node) continue;
    t.elapsed += static_cast<float>(dt);
    float k = t.elapsed >= t.duration ? 1.0f : ease(t.elapsed / t.duration);
    apply(t, k);
    if (t.elapsed < t.duration) tweens_.push_back(std::move(t));
  }
  return true;
}

}  // namespace brenvale
