// Layout presets on the logo text and the warp controls.
#include "workspace/PresetApplier.hpp"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/DebugLog.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "warp/SliderController.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/options.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

namespace {

// Euler angles as the log has always shown them: "(0.0, 90.0, 0.0)".
std::string euler_text(Vec3 e) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", double(e.x), double(e.y), double(e.z));
  return buf;
}

bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool PresetApplier::place_text(Uimanager& ui) {
  assert(ui.maintext && ui.textrect && "setoptions needs maintext and textrect");
  if (!ui.maintext || !ui.textrect) return false;
  RectTransform& r = ui.textrect->rect();
  Node& text_node = ui.maintext->node();
  ui.set_wanted_scale({1, 1, 1});
  Uimanager::ok = &op_;
  text_node.set_active(false);
  if (MaterialPtr m = ui.maintext->material())
    m->set_color("_OutlineColor", to_color(op_.textmeshcolor));
  if (accepts("position", finite(op_.position))) r.set_anchored_position(op_.position);
  log_.log(euler_text(r.world_rotation().to_euler()));
  if (accepts("rotation", finite(op_.rotation)))
    r.set_world_rotation(Quaternion::euler(op_.rotation));
  // Live again: the label sets its properties-changed flag, so the text is rebuilt.
  text_node.set_active(true);
  switchcolor::DEFAULT = op_.color;
  ui.maintext->set_color_gradient(op_.color);
  ui.g = ui.maintext->color_gradient();
  ui.maintext->refresh_font_asset();
  return true;
}

void PresetApplier::set_controls(SliderController& controls) {
  if (controls.Xslider && accepts("scale.x", std::isfinite(op_.scale.x)))
    controls.Xslider->set_value(op_.scale.x);
  if (controls.Yslider && accepts("scale.y", std::isfinite(op_.scale.y)))
    controls.Yslider->set_value(op_.scale.y);
  controls.setwraptype(op_.wraptype);
  // After setwraptype, which puts 1 on this slider in wrap mode. In deform mode the locked
  // slider shows the preset's amount too; the bend stays 3 there.
  if (controls.Mainslider && accepts("angelScaleFactor", std::isfinite(op_.angelScaleFactor)))
    controls.Mainslider->set_value(op_.angelScaleFactor);
}

bool PresetApplier::accepts(const char* field, bool finite) const {
  if (!finite)
    log_.log("setoptions: the preset " + op_.node().name() + " has a non-finite " + field +
             "; what it sets keeps its value");
  return finite;
}

}  // namespace brenvale
