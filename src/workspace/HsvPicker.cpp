// The picker's parts, its drags and its drawing.
#include "workspace/HsvPicker.hpp"

#include <algorithm>
#include <array>

#include "platform/core/Json.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Node.hpp"
#include "workspace/DumpFields.hpp"

namespace brenvale {

namespace {

constexpr float kCorner = 8;
constexpr Color kEdge{1, 1, 1, 0.18f};
constexpr Color kShadow{0, 0, 0, 0.55f};

float fraction(float p, float from, float size) {
  return size > 0 ? std::clamp((p - from) / size, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

void HsvPicker::set_hsv(const HsvColour& hsv) {
  set_drawn(hsv_, hsv);
}

Rect HsvPicker::square() const {
  Rect r = rect().rect();
  return {r.x, r.y, std::max(0.0f, r.width - strip_width - gap), r.height};
}

Rect HsvPicker::strip() const {
  Rect r = rect().rect();
  return {r.x_max() - strip_width, r.y, strip_width, r.height};
}

Vec2 HsvPicker::to_screen(Vec2 local) const {
  Vec3 p = rect().world_matrix().multiply_point({local.x, local.y, 0});
  return {p.x, p.y};
}

Vec2 HsvPicker::square_point(float s, float v) const {
  Rect q = square();
  return to_screen({q.x + q.width * s, q.y + q.height * v});
}

Vec2 HsvPicker::strip_point(float h) const {
  // Red at the top, round the circle downwards.
  Rect q = strip();
  return to_screen({q.center().x, q.y_max() - q.height * (h / 360.0f)});
}

void HsvPicker::pointer_down(const PointerEvent& e) {
  Vec2 local;
  if (!rect().screen_to_local(e.position, local)) return;
  dragging_ = local.x >= strip().x - gap * 0.5f ? Part::Strip : Part::Square;
  follow(e.position);
}

void HsvPicker::pointer_drag(const PointerEvent& e) {
  follow(e.position);
}

void HsvPicker::follow(Vec2 screen) {
  Vec2 local;
  if (!rect().screen_to_local(screen, local)) return;
  HsvColour next = hsv_;
  if (dragging_ == Part::Strip) {
    Rect q = strip();
    next.h = (1 - fraction(local.y, q.y, q.height)) * 360.0f;
    if (next.h >= 360.0f) next.h = 0;
  } else {
    Rect q = square();
    next.s = fraction(local.x, q.x, q.width);
    next.v = fraction(local.y, q.y, q.height);
  }
  if (next == hsv_) return;
  set_hsv(next);
  for (const Listener& l : listeners_.list) l(hsv_);
}

void HsvPicker::draw(Renderer& renderer) const {
  const Mat4 world = rect().world_matrix();
  draw_square(renderer, world);
  draw_strip(renderer, world);
  draw_cursors(renderer, world);
}

// White to the pure hue across, then transparent to opaque black downwards: the blend is
// value times (white mixed with the hue by saturation), which is the colour exactly.
void HsvPicker::draw_square(Renderer& renderer, const Mat4& world) const {
  Rect q = square();
  if (q.width <= 0 || q.height <= 0) return;
  // A box's gradient runs bottom to top; turned a quarter clockwise it runs left to right.
  Vec2 c = q.center();
  Mat4 across = world * Mat4::trs({c.x, c.y, 0}, Quaternion::euler({0, 0, -90}), {1, 1, 1});
  Rect turned{-q.height * 0.5f, -q.width * 0.5f, q.height, q.width};
  renderer.draw_box(across, turned, {HsvColour::pure_hue(hsv_.h), {1, 1, 1, 1}, kCorner});
  renderer.draw_box(world, q, {{0, 0, 0, 0}, {0, 0, 0, 1}, kCorner, 1, kEdge});
}

// Six bands, each a straight run between two primaries or secondaries, so each is one
// gradient box; each overlaps the next by a unit so no seam shows the panel through.
void HsvPicker::draw_strip(Renderer& renderer, const Mat4& world) const {
  Rect q = strip();
  const float band = q.height / 6.0f;
  for (int i = 0; i < 6; ++i) {
    float top = q.y_max() - band * static_cast<float>(i);
    float bottom = i == 5 ? q.y : top - band - 1;
    Rect b{q.x, bottom, q.width, top - bottom};
    renderer.draw_box(world, b,
                      {HsvColour::pure_hue(60.0f * static_cast<float>(i)),
                       HsvColour::pure_hue(60.0f * static_cast<float>(i + 1)), 0});
  }
  renderer.draw_box(world, q, {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 1, kEdge});
}

// A ring filled with the colour on the square, a bar across the strip at the hue.
void HsvPicker::draw_cursors(Renderer& renderer, const Mat4& world) const {
  Rect q = square();
  Vec2 at{q.x + q.width * std::clamp(hsv_.s, 0.0f, 1.0f),
          q.y + q.height * std::clamp(hsv_.v, 0.0f, 1.0f)};
  constexpr float kRing = 18;
  const Color fill = hsv_.to_rgb();
  renderer.draw_box(world, {at.x - kRing / 2 - 1, at.y - kRing / 2 - 1, kRing + 2, kRing + 2},
                    {kShadow, kShadow, kRing / 2 + 1});
  renderer.draw_box(world, {at.x - kRing / 2, at.y - kRing / 2, kRing, kRing},
                    {fill, fill, kRing / 2, 3, {1, 1, 1, 1}});
  Rect s = strip();
  float y = s.y_max() - s.height * (std::clamp(hsv_.h, 0.0f, 360.0f) / 360.0f);
  constexpr float kBar = 8;
  renderer.draw_box(world, {s.x - 4, y - kBar / 2 - 1, s.width + 8, kBar + 2},
                    {kShadow, kShadow, kBar / 2 + 1});
  renderer.draw_box(world, {s.x - 3, y - kBar / 2, s.width + 6, kBar},
                    {{1, 1, 1, 1}, {1, 1, 1, 1}, kBar / 2});
}

void HsvPicker::dump(nlohmann::json& out) const {
  DumpFields(out).field("hsv", std::array{hsv_.h, hsv_.s, hsv_.v}).field("rgb", hsv_.to_rgb());
}

}  // namespace brenvale
