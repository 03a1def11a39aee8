// Layout and coordinate conversions of a node's rectangle.
#include "platform/engine/scene/RectTransform.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/Node.hpp"

namespace brenvale {

// Turns a node's anchors, offsets, pivot, rotation and scale into sizes, matrices and screen
// points, and a screen point back into a local one. Setters end in set() or set_layout(), which
// report to the node only on a real difference. Nothing derived is stored: queries walk up the
// parents afresh, so a change in an ancestor shows at the next query.
void RectTransform::changed() {
  node_->changed();
}

template <class T>
void RectTransform::set(T& field, const T& value) {
  if (field == value) return;
  field = value;
  changed();
}

void RectTransform::set_layout(Vec2 anchor_min, Vec2 anchor_max, Vec2 anchored_position,
                               Vec2 size_delta, Vec2 pivot) {
  // All five values are compared before the first is written, so placing a box costs at most one
  // changed() call.
  if (anchor_min_ == anchor_min && anchor_max_ == anchor_max &&
      anchored_position_ == anchored_position && size_delta_ == size_delta && pivot_ == pivot)
    return;
  anchor_min_ = anchor_min;
  anchor_max_ = anchor_max;
  anchored_position_ = anchored_position;
  size_delta_ = size_delta;
  pivot_ = pivot;
  changed();
}

void RectTransform::copy_layout(const RectTransform& o) {
  set_layout(o.anchor_min_, o.anchor_max_, o.anchored_position_, o.size_delta_, o.pivot_);
  set(local_scale_, o.local_scale_);
  set(local_rotation_, o.local_rotation_);
}

void RectTransform::set_anchors(Vec2 min, Vec2 max) {
  set_layout(min, max, anchored_position_, size_delta_, pivot_);
}
void RectTransform::set_anchored_position(Vec2 p) {
  set(anchored_position_, p);
}
void RectTransform::set_size_delta(Vec2 s) {
  set(size_delta_, s);
}
void RectTransform::set_pivot(Vec2 p) {
  set(pivot_, p);
}
void RectTransform::set_local_scale(Vec3 s) {
  set(local_scale_, s);
}
void RectTransform::set_local_rotation(Quaternion q) {
  set(local_rotation_, q);
}

void RectTransform::place(Vec2 anchor, Vec2 anchored_position, Vec2 size, Vec2 pivot) {
  set_layout(anchor, anchor, anchored_position, size, pivot);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  // The centre moves by half the difference of the margins and the size shrinks by their sum. With
  // left 10 and right 30 in a parent 200 wide, x is -10 and the width 160, so the box runs from
  // -90 to 70 about the parent's centre.
  set_layout({0, 0}, {1, 1}, {(left - right) * 0.5f, (bottom - top) * 0.5f},
             {-(left + right), -(bottom + top)}, {0.5f, 0.5f});
}

Quaternion RectTransform::world_rotation() const {
  Quaternion q = local_rotation_;
  for (Node* p = node_->parent(); p; p = p->parent()) q = p->rect().local_rotation_ * q;
  return q;
}

void RectTransform::set_world_rotation(Quaternion q) {
  Node* p = node_->parent();
  // World rotation is parent times local, so the parent's inverse goes on the left; a root takes q
  // as it is.
  set_local_rotation(p ? p->rect().world_rotation().inverse() * q : q);
}

void RectTransform::rotate_z(float degrees) {
  set_local_rotation(local_rotation_ * Quaternion::angle_axis(degrees, {0, 0, 1}));
}

static Vec2 parent_size(const Node& node) {
  return node.parent() ? node.parent()->rect().size() : Vec2{0, 0};
}

Vec2 RectTransform::size() const {
  Vec2 ps = parent_size(*node_);
  // Anchors 0.25 and 0.75 in a parent 400 wide span 200, and a size_delta of 20 makes that 220. A
  // root has a parent size of zero, so its size is size_delta alone.
  return {(anchor_max_.x - anchor_min_.x) * ps.x + size_delta_.x,
          (anchor_max_.y - anchor_min_.y) * ps.y + size_delta_.y};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec3 RectTransform::local_position() const {
  if (!node_->parent()) return {anchored_position_.x, anchored_position_.y, 0};
  Rect pr = node_->parent()->rect().rect();
  Vec2 amin{pr.x + anchor_min_.x * pr.width, pr.y + anchor_min_.y * pr.height};
  Vec2 amax{pr.x + anchor_max_.x * pr.width, pr.y + anchor_max_.y * pr.height};
  // The pivot picks the reference point between the anchors; with point anchors both ends coincide
  // and the pivot does not move it.
  Vec2 ref = amin + (amax - amin) * pivot_;
  return {ref.x + anchored_position_.x, ref.y + anchored_position_.y, 0};
}

Mat4 RectTransform::local_matrix() const {
  return Mat4::trs(local_position(), local_rotation_, local_scale_);
}

Mat4 RectTransform::world_matrix() const {
  Mat4 m = local_matrix();
  // Nearest parent first, each multiplied on the left, so the root's matrix is applied last.
  for (Node* p = node_->parent(); p; p = p->parent()) m = p->rect().local_matrix() * m;
  return m;
}

Vec3 RectTransform::lossy_scale() const {
  Vec3 s = local_scale_;
  for (Node* p = node_->parent(); p; p = p->parent()) {
    Vec3 ps = p->rect().local_scale_;
    // Multiplies axis by axis and leaves rotation out, so with uneven scales and turned nodes it
    // is only an approximation.
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

Vec3 RectTransform::world_position() const {
  return world_matrix().multiply_point({0, 0, 0});
}

void RectTransform::world_corners(Vec3 out[4]) const {
  Mat4 m = world_matrix();
  Rect r = rect();
  out[0] = m.multiply_point({r.x, r.y, 0});
  out[1] = m.multiply_point({r.x, r.y_max(), 0});
  out[2] = m.multiply_point({r.x_max(), r.y_max(), 0});
  out[3] = m.multiply_point({r.x_max(), r.y, 0});
}

Rect RectTransform::screen_rect() const {
  Vec3 c[4];
  world_corners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& v : c) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::screen_to_local(Vec2 screen, Vec2& local) const {
  // The screen point is a ray along z, so only the screen x and y of the local axes matter:
  // solve local x, y with x * ax + y * ay = screen - origin. Axes that fall on one line
  // (edge-on, or scaled to zero) leave the rectangle without area and the point without
  // an answer; a full inverse would not tell, and a singular one reads as identity.
  Mat4 m = world_matrix();
  Vec2 ax{m.m[0][0], m.m[1][0]};
  Vec2 ay{m.m[0][1], m.m[1][1]};
  float det = ax.x * ay.y - ay.x * ax.y;
  // Measured against the axes' lengths, this tests the angle between them, so a tiny rectangle
  // still passes. The negated form also turns away NaN and zero-length axes; local is then left
  // unwritten.
  if (!(std::fabs(det) > 1e-6f * ax.length() * ay.length())) return false;
  Vec2 d{screen.x - m.m[0][3], screen.y - m.m[1][3]};
  // Cramer's rule: with ax (2, 0), ay (0, 2) and d (4, 6), det is 4 and local is (2, 3).
  local = {(d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
  return true;
}

bool RectTransform::contains_screen_point(Vec2 screen) const {
  Vec2 p;
  return screen_to_local(screen, p) && rect().contains(p);
}

}  // namespace brenvale
