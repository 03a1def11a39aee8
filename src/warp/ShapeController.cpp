// Choosing the warp shape and following the spacing slider.
#include "warp/ShapeController.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/Json.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/SliderController.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {

SliderController* ShapeController::warp_controls() {
  if (!controls) controls = SliderController::instance;
  return controls.get();
}

void ShapeController::choose(WarpShape shape) {
  SliderController* c = warp_controls();
  WarpTextExample* warp = c ? c->textWraper.get() : nullptr;
  if (!warp || warp->shape() == shape) return;
  if (shape == WarpShape::Squeeze) {
    c->setwraptype(false);
    return;
  }
  if (!warp->wraptype) c->setwraptype(true);  // the arc, now
  if (warp->shape() == shape) return;
  // The warp task picks its shape when it starts, as it picks its curve.
  warp->wrap_shape = shape;
  warp->startcurving();
}

void ShapeController::set_spacing(float ems) {
  if (spacing) spacing->set_value(ems);
  follow_spacing();
}

void ShapeController::follow_spacing() {
  if (!spacing || !text) return;
  const float v = spacing->value();
  if (text->letter_spacing() == v) return;
  text->set_letter_spacing(v);
  if (spacing_label) spacing_label->set_text(format_spacing(v));
}

std::string ShapeController::format_spacing(float ems) {
  // Rounded first, so that a value just below zero shows no minus sign.
  const double hundredths = std::round(static_cast<double>(ems) * 100);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%.2f em", hundredths > 0 ? "+" : "",
                hundredths == 0 ? 0.0 : hundredths / 100);
  return buf;
}

void ShapeController::on_update() {
  follow_spacing();
}

void ShapeController::dump(nlohmann::json& out) const {
  auto path = [](const auto& h) { return h ? nlohmann::json(h->node().path()) : nullptr; };
  out["controls"] = path(controls);
  out["text"] = path(text);
  out["spacing"] = path(spacing);
}

}  // namespace brenvale
