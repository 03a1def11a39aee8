// A horizontal slider: a value clamped to [min, max] whenever it is set (the range too
// re-clamps it), dragged by a finger while interactable, and drawn as track, fill and knob.
// A non-finite value or range end (NaN, infinity) is refused: the slider keeps what it had.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/input/PointerTarget.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Slider : public Cloneable<Slider>, public PointerTarget {
 public:
  float value() const { return value_; }
  void set_value(float v);
  float min_value() const { return min_; }
  float max_value() const { return max_; }
  void set_min_value(float v);
  void set_max_value(float v);
  bool interactable() const { return interactable_; }
  void set_interactable(bool on);

  struct Colors {
    Color track{0.18f, 0.19f, 0.26f, 1};
    Color fill{0.98f, 0.55f, 0.12f, 1};  // the part left of the knob, and the knob's ring
    Color knob{1, 1, 1, 1};
    friend bool operator==(const Colors&, const Colors&) = default;
  };
  const Colors& colors() const { return colors_; }
  void set_colors(const Colors& colors);

  // The value a finger at this screen point gives.
  float value_at(Vec2 screen) const;

  bool pointer_interactable() const override { return interactable_; }
  void pointer_down(const PointerEvent& e) override;
  void pointer_drag(const PointerEvent& e) override;
  bool drags() const override { return true; }

  void draw(Renderer& renderer) const override;
  bool blocks_touches() const override { return true; }
  std::string type_name() const override { return "Slider"; }
  void dump(nlohmann::json& out) const override;

 private:
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool interactable_ = true;
  Colors colors_;
};

}  // namespace brenvale
