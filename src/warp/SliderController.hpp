// The warp controls: the main slider sets the bend amount in wrap mode, the X and Y sliders
// stretch the text's rectangle, the toggle switches between wrap and deform mode. The
// sliders are polled once a frame; their labels show the values formatted "00".
#pragma once

#include <string>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Slider;
class TextView;
class Animator;
class Node;
class WarpTextExample;

class SliderController : public Cloneable<SliderController> {
 public:
  // The single instance, set when its node is created.
  static inline Handle<SliderController> instance;

  Handle<Slider> Mainslider;
  Handle<Slider> Yslider;
  Handle<Slider> Xslider;
  Handle<WarpTextExample> textWraper;
  Handle<TextView> curveLabel;
  Handle<TextView> xText;
  Handle<TextView> yText;
  // The rectangle the X and Y sliders scale.
  Handle<Node> maintext;
  // The toggle's own flag: true while deform mode is selected.
  bool state = false;
  Handle<Animator> ANIM;
  Handle<Node> disableimg;

  // The toggle's click action.
  void switchstatebutton();
  // Sets the mode from outside; the argument is the new wraptype.
  void setwraptype(bool wrap);
  // What on_update does: the text takes the stretch and, in wrap mode, the bend amount that
  // the sliders show now, so whoever set them can measure the text at once.
  void follow_sliders();

  // Rounded half away from zero, at least two digits, a minus sign for negative values.
  static std::string format00(float value);

  // Back to its start value: instance (screen reloads, tests). Done when the instance goes.
  static void reset_statics();
  ~SliderController() override;

  void on_create() override;
  void on_start() override;
  void on_update() override;
  std::string type_name() const override { return "SliderController"; }
  void dump(nlohmann::json& out) const override;

 private:
  void follow_bend_amount();
  void follow_stretch();
  void finish_mode_change();
};

}  // namespace brenvale
