// The warp drop-down's shapes and letter spacing, beside the warp controls: the shape buttons
// (ARC, SQUEEZE, CIRCLE, WAVE) choose what the logo text is bent into, and the spacing slider
// sets the room between its letters in ems, polled once a frame as the warp sliders are.
// The arc and the squeeze go through the warp controls' own mode; the circle and the wave are
// wrap mode's other shapes, so the bend slider drives them as it drives the arc.
#pragma once

#include <string>

#include "platform/engine/scene/Component.hpp"
#include "warp/WarpShape.hpp"

namespace brenvale {

class RichTextLabel;
class Slider;
class SliderController;
class TextView;

class ShapeController : public Cloneable<ShapeController> {
 public:
  // The spacing slider's ends, in ems of the text's size.
  static constexpr float kTightest = -0.2f;
  static constexpr float kWidest = 1;

  // The warp controls (SliderController::instance when left empty).
  Handle<SliderController> controls;
  // The logo text whose letters the spacing moves apart.
  Handle<RichTextLabel> text;
  Handle<Slider> spacing;
  // Shows the spacing: "+0.25 em".
  Handle<TextView> spacing_label;

  // A shape's button. The arc and the squeeze set the warp mode as the mode switch does (into
  // wrap mode the bend starts at 1 again); between the arc, the circle and the wave the bend
  // is kept. The text is bent afresh at once; choosing the shape in force does nothing.
  void choose(WarpShape shape);
  // The spacing slider at ems (within its range), and the text at once.
  void set_spacing(float ems);
  // What on_update does: the text takes the spacing the slider shows.
  void follow_spacing();

  // Two decimals with a sign, then " em": "+0.25 em", "-0.10 em", "0.00 em".
  static std::string format_spacing(float ems);

  void on_update() override;
  std::string type_name() const override { return "ShapeController"; }
  void dump(nlohmann::json& out) const override;

 private:
  SliderController* warp_controls();
};

}  // namespace brenvale
