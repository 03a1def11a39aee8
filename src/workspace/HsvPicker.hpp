// The hue, saturation and value picker: a saturation/value square (white to the hue across,
// black downwards) with a hue strip at its right edge, both dragged with a finger. A press
// in the square moves the square's cursor, one in the strip moves the hue, and the drag
// stays with the part it began in. Drawn by the rasteriser as gradient boxes, exact in hue.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/input/PointerTarget.hpp"
#include "platform/engine/scene/Component.hpp"
#include "workspace/HsvColour.hpp"

namespace brenvale {

class HsvPicker : public Cloneable<HsvPicker>, public PointerTarget {
 public:
  using Listener = std::function<void(const HsvColour&)>;

  // Width of the hue strip and of the gap before it, in the node's local units.
  float strip_width = 24;
  float gap = 12;

  const HsvColour& hsv() const { return hsv_; }
  // Shows a colour; tells no listener (a finger's change does).
  void set_hsv(const HsvColour& hsv);
  // Run with the new colour whenever a finger changes it. Code adds these, so a clone of the
  // picker has none.
  void on_change(Listener l) { listeners_.list.push_back(std::move(l)); }

  // The square's and the strip's rectangles in local units.
  Rect square() const;
  Rect strip() const;
  // The screen point of a colour's place in the square, and of a hue's in the strip (the
  // driver and tests aim fingers with these).
  Vec2 square_point(float s, float v) const;
  Vec2 strip_point(float h) const;

  void pointer_down(const PointerEvent& e) override;
  void pointer_drag(const PointerEvent& e) override;
  bool drags() const override { return true; }
  bool blocks_touches() const override { return true; }

  void draw(Renderer& renderer) const override;
  std::string type_name() const override { return "HsvPicker"; }
  void dump(nlohmann::json& out) const override;

 private:
  enum class Part { Square, Strip };
  struct Listeners {
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) { return *this; }
    std::vector<Listener> list;
  };

  void follow(Vec2 screen);
  Vec2 to_screen(Vec2 local) const;
  void draw_square(Renderer& renderer, const Mat4& world) const;
  void draw_strip(Renderer& renderer, const Mat4& world) const;
  void draw_cursors(Renderer& renderer, const Mat4& world) const;

  HsvColour hsv_{0, 1, 1};
  Part dragging_ = Part::Square;
  Listeners listeners_;
};

}  // namespace brenvale
