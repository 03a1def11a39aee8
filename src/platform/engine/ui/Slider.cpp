// Slider values, dragging and drawing.
#include "platform/engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Node.hpp"

namespace brenvale {

// Keeps a value inside a range and maps it to and from a position along the slider's width.
// Presses and drags go through value_at and then set_value, so a finger obeys the same clamp as
// code does. Drawing runs the mapping backwards, from the value to the knob's place.
void Slider::set_value(float v) {
  if (!std::isfinite(v)) return;
  // The ends are sorted first because std::clamp needs its low bound not above its high one, and
  // min_ may exceed max_.
  set_drawn(value_, std::clamp(v, std::min(min_, max_), std::max(min_, max_)));
}

void Slider::set_min_value(float v) {
  if (!std::isfinite(v)) return;
  set_drawn(min_, v);
  // The value may now lie outside the new range, so it is clamped again.
  set_value(value_);
}

void Slider::set_max_value(float v) {
  if (!std::isfinite(v)) return;
  set_drawn(max_, v);
  set_value(value_);
}

void Slider::set_interactable(bool on) {
  set_drawn(interactable_, on);
}

void Slider::set_colors(const Colors& colors) {
  set_drawn(colors_, colors);
}

float Slider::value_at(Vec2 screen) const {
  Vec2 local;
  if (!rect().screen_to_local(screen, local)) return value_;
  Rect r = rect().rect();
  float t = r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f) : 0;
  // With a range of 10 to 20, a finger a quarter of the way along gives 12.5.
  return lerp(min_, max_, t);
}

void Slider::pointer_down(const PointerEvent& e) {
  if (interactable_) set_value(value_at(e.position));
}

void Slider::pointer_drag(const PointerEvent& e) {
  if (interactable_) set_value(value_at(e.position));
}

void Slider::draw(Renderer& renderer) const {
  Mat4 m = rect().world_matrix();
  Rect r = rect().rect();
  float th = std::max(4.0f, r.height * 0.22f);
  Rect track{r.x, r.y + (r.height - th) * 0.5f, r.width, th};
  renderer.draw_box(m, track, {colors_.track, colors_.track, th * 0.5f});
  // An empty range would divide by zero, so the knob rests at the left end.
  float t = max_ != min_ ? (value_ - min_) / (max_ - min_) : 0;
  Color fill = interactable_ ? colors_.fill : Color{0.45f, 0.45f, 0.5f, 1};
  Rect filled{track.x, track.y, track.width * t, th};
  renderer.draw_box(m, filled, {fill, fill, th * 0.5f});
  float knob = std::max(th * 2.2f, r.height * 0.7f);
  // The knob is centred on the end of the fill, so at either extreme half of it reaches past the
  // track.
  Rect k{r.x + r.width * t - knob * 0.5f, r.y + (r.height - knob) * 0.5f, knob, knob};
  renderer.draw_box(m, k, {colors_.knob, colors_.knob, knob * 0.5f, knob * 0.12f, fill});
}

void Slider::dump(nlohmann::json& out) const {
  out["value"] = value_;
  out["min"] = min_;
  out["max"] = max_;
  out["interactable"] = interactable_;
}

}  // namespace brenvale
