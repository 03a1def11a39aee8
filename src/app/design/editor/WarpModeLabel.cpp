// Showing the warp mode.
#include "app/design/editor/WarpModeLabel.hpp"

#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "warp/WarpTextExample.hpp"

namespace brenvale {

void WarpModeLabel::on_update() {
  const WarpTextExample* warp = WarpTextExample::instance.get();
  if (!warp) return;
  const bool wrap = warp->wraptype;
  // Text views redraw only when their words or colour change.
  if (auto* text = node().get_component<TextView>()) text->set_text(wrap ? "ARC" : "SQUEEZE");
  if (wrap_side) wrap_side->set_color(wrap ? EditorStyle::kAccent : EditorStyle::kMuted);
  if (deform_side) deform_side->set_color(wrap ? EditorStyle::kMuted : EditorStyle::kAccent);
}

}  // namespace brenvale
