// Measuring the drawn text in the capture area's units and moving its rectangle.
#include "workspace/TextPlacement.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "workspace/Tagline.hpp"

namespace brenvale {

// The order matters: the wanted scale goes on first, then the centre is moved, and only then are
// the vertices measured. The centre and the bounds are both in the box's units, so TextFit can
// compare them with the area and the parts kept clear.
void TextPlacement::fit(Vec3 wanted, const RichTextLabel& text,
                        const std::vector<Rect>& keep_clear) {
  RectTransform& holder = holder_.rect();
  // Begins again from wanted, not from the last fitted scale, so text that was shrunk can grow
  // back: wanted 1 fitted to 0.6 for a long word returns to 1 when a short one fits.
  holder.set_local_scale(wanted);
  keep_centre_inside();
  const Mat4 to_box = box_.rect().world_matrix().inverse();
  const Vec3 centre = centre_in_box();
  TextFit::Bounds drawn;
  add_drawn(text, to_box, drawn);
  if (Tagline* t = tagline_of(holder_); t && t->label) {
    // Refreshed before it is measured, so that its vertices are read after the update.
    t->refresh();
    add_drawn(*t->label, to_box, drawn);
  }
  // The result is a factor on wanted, not a scale of its own: wanted 2 with a factor of 0.75 gives
  // 1.5. A factor of 1 or more leaves wanted in place.
  const float scale = TextFit(box_.rect().rect(), keep_clear).scale(drawn, centre.xy());
  if (scale < 1) holder.set_local_scale(wanted * scale);
}

void TextPlacement::keep_centre_inside() {
  RectTransform& holder = holder_.rect();
  const Vec3 c = centre_in_box();
  const Vec2 kept = TextFit(box_.rect().rect()).keep_inside(c.xy());
  // An exact comparison: the position is written only when keep_inside changed a coordinate.
  if (kept.x == c.x && kept.y == c.y) return;
  // The move, from the box's units into those of the holder's parent.
  Vec3 move = box_to_holder_parent().multiply_vector(Vec3{kept.x, kept.y, c.z} - c);
  holder.set_anchored_position(holder.anchored_position() + move.xy());
}

// Maps the way from the present centre to two opposite corners of the inner area into the parent's
// units and adds it to the present position. The minimum and the absolute value keep the size
// positive when the mapping flips an axis. With the centre at 0, an area from -100 to 100, a
// mapping factor of 2 and position 10, x starts at -190 and the width is 400.
Rect TextPlacement::centre_positions() const {
  const Vec3 c = centre_in_box();
  const Rect area = TextFit(box_.rect().rect()).inner();
  const Mat4 to_parent = box_to_holder_parent();
  const Vec2 low = to_parent.multiply_vector({area.x - c.x, area.y - c.y, 0}).xy();
  const Vec2 high = to_parent.multiply_vector({area.x_max() - c.x, area.y_max() - c.y, 0}).xy();
  const Vec2 p = holder_.rect().anchored_position();
  return {p.x + std::min(low.x, high.x), p.y + std::min(low.y, high.y), std::abs(high.x - low.x),
          std::abs(high.y - low.y)};
}

// The first child with a Tagline wins; the walk goes on over the others, but the test on found
// ignores them.
Tagline* TextPlacement::tagline_of(const Node& holder) {
  Tagline* found = nullptr;
  holder.for_each_child([&](const Node& c) {
    if (!found) found = c.get_component<Tagline>();
  });
  return found;
}

void TextPlacement::add_drawn(const RichTextLabel& label, const Mat4& to_box,
                              TextFit::Bounds& drawn) {
  // Read from right to left: label units to world, then world to box. Multiplying once here spares
  // two products for each vertex.
  const Mat4 text_to_box = to_box * label.rect().world_matrix();
  for (const TextMesh& mesh : label.text_info().meshes)
    for (const Vec3& v : mesh.vertices) drawn.add(text_to_box.multiply_point(v).xy());
}

Vec3 TextPlacement::centre_in_box() const {
  return box_.rect().world_matrix().inverse().multiply_point(holder_.rect().world_position());
}

// For a holder without a parent, the parent's units are the world's, so the box's world matrix is
// already the answer.
Mat4 TextPlacement::box_to_holder_parent() const {
  Mat4 box_to_parent = box_.rect().world_matrix();
  if (Node* parent = holder_.parent())
    box_to_parent = parent->rect().world_matrix().inverse() * box_to_parent;
  return box_to_parent;
}

}  // namespace brenvale
