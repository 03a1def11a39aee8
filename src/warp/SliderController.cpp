// Polling the warp sliders and switching the warp mode.
#include "warp/SliderController.hpp"

#include <cassert>
#include <cmath>

#include "platform/core/Json.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Animator.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {

// The sign stays outside the two-digit padding: -4.6 rounds to -5 and gives "-05", while 0 gives
// "00".
std::string SliderController::format00(float value) {
  long n = std::lround(value);  // halves away from zero
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return (n < 0 ? "-" : "") + digits;
}

void SliderController::reset_statics() {
  instance.reset();
}

SliderController::~SliderController() {
  // A controller that has been replaced as instance leaves its successor's registration alone when
  // it goes.
  if (!instance || instance.get() == this) reset_statics();
}

void SliderController::on_create() {
  instance = this;
}

void SliderController::on_start() {
  assert(Mainslider && Xslider && Yslider && "SliderController needs its three sliders");
  // The value goes in before the range: it keeps it only if the range it has includes it.
  Mainslider->set_value(-8.040852f);
  Mainslider->set_max_value(30);
  Mainslider->set_min_value(-30);
  Xslider->set_value(1);
  Yslider->set_value(1);
  // WarpTextExample::instance must be set by now, since the warp is started through it at once.
  textWraper = WarpTextExample::instance;
  textWraper->startcurving();
}

void SliderController::on_update() {
  follow_sliders();
}

void SliderController::follow_sliders() {
  follow_bend_amount();
  follow_stretch();
}

void SliderController::follow_bend_amount() {
  if (!textWraper || !Mainslider) return;
  float v = Mainslider->value();
  // Outside wrap mode the slider is ignored, so the fixed scale from finish_mode_change stays in
  // force.
  if (textWraper->CurveScale == v || !textWraper->wraptype) return;
  textWraper->CurveScale = v;
  // The slider's end of 30 reads "100 %"; the starting -8.040852 reads "-27 %".
  if (curveLabel) curveLabel->set_text(format00(v / 0.3f) + " %");
}

void SliderController::follow_stretch() {
  if (!maintext || !Xslider || !Yslider) return;
  Vec3 s = maintext->rect().local_scale();
  float x = Xslider->value(), y = Yslider->value();
  if (s.x == x && s.y == y) return;
  maintext->rect().set_local_scale({x, y, s.z});
  // The label shows the change from natural size: scale 1 gives "00%", 1.5 gives "50%" and 0.5
  // gives "-50%".
  if (xText) xText->set_text(format00((x * 0.5f * 100 - 50) * 2) + "%");
  if (yText) yText->set_text(format00((y * 0.5f * 100 - 50) * 2) + "%");
}

// A true state means squeeze, the inverse of wraptype.
void SliderController::switchstatebutton() {
  state = !state;
  if (ANIM) ANIM->set_bool("state", state);
  if (disableimg) disableimg->set_active(state);
  textWraper->wraptype = !state;
  // The switch's two sides are the arc and the squeeze: a circle or a wave gives way to them.
  textWraper->wrap_shape = WarpShape::Arc;
  textWraper->startcurving();
  finish_mode_change();
}

// Sets the mode outright instead of flipping it, so state agrees with wrap whatever it was before.
void SliderController::setwraptype(bool wrap) {
  if (ANIM) ANIM->set_bool("state", !wrap);
  if (disableimg) disableimg->set_active(!wrap);
  textWraper->wraptype = wrap;
  textWraper->wrap_shape = WarpShape::Arc;
  state = !wrap;
  // Comes after wraptype and wrap_shape are set, because the warp task picks its shape when it
  // starts.
  textWraper->startcurving();
  finish_mode_change();
}

void SliderController::finish_mode_change() {
  if (textWraper->wraptype) {
    // Only the slider moves here; the next follow_bend_amount copies the 1 into CurveScale and
    // labels it "03 %".
    Mainslider->set_value(1);
    Mainslider->set_interactable(true);
  } else {
    // Written directly, as follow_bend_amount passes nothing on in squeeze mode.
    textWraper->CurveScale = 3;
    Mainslider->set_interactable(false);
  }
}

void SliderController::dump(nlohmann::json& out) const {
  auto path = [](const auto& h) { return h ? nlohmann::json(h->node().path()) : nullptr; };
  out["state"] = state;
  out["Mainslider"] = path(Mainslider);
  out["Xslider"] = path(Xslider);
  out["Yslider"] = path(Yslider);
  out["maintext"] = maintext ? nlohmann::json(maintext->path()) : nullptr;
  out["textWraper"] = path(textWraper);
}

}  // namespace brenvale
