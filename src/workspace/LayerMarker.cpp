// Drawing the ring around the chosen layer.
#include "workspace/LayerMarker.hpp"

#include <cmath>

#include "platform/core/Json.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "workspace/EmblemLayer.hpp"
#include "workspace/LayerChoice.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {

// A ring around local (units of node), kGap pixels out, kWidth pixels wide.
void ring(Renderer& renderer, const Node& node, Rect local) {
  // An empty rectangle, as text_bounds gives for a text without vertices, gets no ring; otherwise
  // the gap alone would make a small box.
  if (local.width <= 0 || local.height <= 0) return;
  const Vec3 s = node.rect().lossy_scale();
  // The box is drawn through the node's world matrix, so pixel sizes are divided by the scale
  // first. At scale 2 the gap of 6 becomes 3 local units and the width of 2 becomes 1. With uneven
  // scales the geometric mean is a compromise: 4 by 1 also gives 2, so the gap is 12 pixels across
  // and 3 down.
  const float px = std::sqrt(std::abs(s.x * s.y));
  // Negated so that NaN is turned away along with zero, which would divide below.
  if (!(px > 0)) return;
  const float gap = LayerMarker::kGap / px;
  const Rect around{local.x - gap, local.y - gap, local.width + 2 * gap, local.height + 2 * gap};
  BoxStyle st = BoxStyle::solid({0, 0, 0, 0});
  st.border = LayerMarker::kColour;
  st.border_width = LayerMarker::kWidth / px;
  st.corner_radius = 3 * gap;
  renderer.draw_box(node.rect().world_matrix(), around, st);
}

}  // namespace

bool LayerMarker::shown() const {
  return ui && ui->gestures_on();
}

void LayerMarker::draw(Renderer& renderer) const {
  if (!shown()) return;
  if (ui->chosen_layer() == LogoLayer::Emblem) {
    if (ui->mainLogo && ui->mainLogo->texture())
      ring(renderer, ui->mainLogo->node(), EmblemLayer::drawn_rect(*ui->mainLogo));
  } else if (ui->maintext) {
    ring(renderer, ui->maintext->node(), LayerChoice::text_bounds(*ui->maintext));
  }
}

void LayerMarker::dump(nlohmann::json& out) const {
  out["shown"] = shown();
  out["chosen"] = ui ? nlohmann::json(logo_layer_name(ui->chosen_layer())) : nlohmann::json();
}

}  // namespace brenvale
