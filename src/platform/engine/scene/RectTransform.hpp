// A node's 2D layout box on a canvas: anchors in the parent's rectangle, anchored position,
// size, pivot, Euler rotation and 3D scale. Its world matrix maps local units to screen
// pixels (origin bottom-left) and so includes the canvas's scale factor.
#pragma once

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;

class RectTransform {
 public:
  explicit RectTransform(Node& node) : node_(&node) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;
  // Takes every layout value of other (for clones).
  void copy_layout(const RectTransform& other);

  Vec2 anchor_min() const { return anchor_min_; }
  Vec2 anchor_max() const { return anchor_max_; }
  Vec2 anchored_position() const { return anchored_position_; }
  // Size beyond what the anchors span; equal to the size for point anchors.
  Vec2 size_delta() const { return size_delta_; }
  Vec2 pivot() const { return pivot_; }
  Vec3 local_scale() const { return local_scale_; }
  Quaternion local_rotation() const { return local_rotation_; }

  void set_anchors(Vec2 min, Vec2 max);
  void set_anchored_position(Vec2 p);
  void set_size_delta(Vec2 s);
  void set_pivot(Vec2 p);
  void set_local_scale(Vec3 s);
  void set_local_rotation(Quaternion q);
  // Shorthand for a point anchor with a size: the usual way screens are laid out.
  void place(Vec2 anchor, Vec2 anchored_position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
  // Stretches over the whole parent rectangle with the given margins (left, bottom, right, top).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  Vec3 local_euler() const { return local_rotation_.to_euler(); }
  void set_local_euler(Vec3 degrees) { set_local_rotation(Quaternion::euler(degrees)); }
  Quaternion world_rotation() const;
  void set_world_rotation(Quaternion q);
  // Turns about the rectangle's own z axis.
  void rotate_z(float degrees);

  // Size of the rectangle in local units, from the anchors and the parent's size.
  Vec2 size() const;
  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  // Position of the pivot in the parent's local units.
  Vec3 local_position() const;
  Mat4 local_matrix() const;
  Mat4 world_matrix() const;
  // Scale of the rectangle and all its ancestors (including the canvas's scale factor).
  Vec3 lossy_scale() const;
  // World position (screen pixels) of the pivot.
  Vec3 world_position() const;
  // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void world_corners(Vec3 out[4]) const;
  // The screen-pixel bounding box of the corners.
  Rect screen_rect() const;
  // Local point of a screen point, on the rectangle's plane; false when the rectangle covers
  // no area on screen (edge-on, or scaled to zero on an axis): such a one contains no point.
  bool screen_to_local(Vec2 screen, Vec2& local) const;
  bool contains_screen_point(Vec2 screen) const;

 private:
  // Setting what a rectangle already has changes nothing, so a layout placed again each frame
  // does not have the frame drawn again.
  template <class T>
  void set(T& field, const T& value);
  void set_layout(Vec2 anchor_min, Vec2 anchor_max, Vec2 anchored_position, Vec2 size_delta,
                  Vec2 pivot);
  void changed();

  Node* node_;
  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 anchored_position_{};
  Vec2 size_delta_{100, 100};
  Vec2 pivot_{0.5f, 0.5f};
  Vec3 local_scale_{1, 1, 1};
  Quaternion local_rotation_{};
};

}  // namespace brenvale
