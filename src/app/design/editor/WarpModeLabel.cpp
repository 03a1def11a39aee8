// Showing the warp shape.
#include "app/design/editor/WarpModeLabel.hpp"

#include <string>

#include "app/design/editor/EditorStyle.hpp"
#include "platform/core/PlainText.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {

namespace {

// "ARC", "SQUEEZE", "CIRCLE", "WAVE".
std::string title(WarpShape shape) {
  return PlainText::upper(warp_shape_name(shape));
}

void light(const Handle<TextView>& side, bool on) {
  if (side) side->set_color(on ? EditorStyle::kAccent : EditorStyle::kMuted);
}

}  // namespace

void WarpModeLabel::on_update() {
  const WarpTextExample* warp = WarpTextExample::instance.get();
  if (!warp) return;
  const WarpShape shape = warp->shape();
  // Text views redraw only when their words or colour change.
  if (auto* text = node().get_component<TextView>()) text->set_text(title(shape));
  light(wrap_side, shape == WarpShape::Arc);
  light(deform_side, shape == WarpShape::Squeeze);
  light(circle_side, shape == WarpShape::Circle);
  light(wave_side, shape == WarpShape::Wave);
}

}  // namespace brenvale
