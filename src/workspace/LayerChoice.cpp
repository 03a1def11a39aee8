// Taps on the logo, and which layer lies under them.
#include "workspace/LayerChoice.hpp"

#include "platform/engine/gesture/PressDragGestureRecognizer.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "workspace/EmblemLayer.hpp"
#include "workspace/LayerMarker.hpp"
#include "workspace/TextFit.hpp"
#include "workspace/Uimanager.hpp"

namespace brenvale {

namespace {

// A layer under the finger, and how much of the screen it covers.
struct Hit {
  LogoLayer layer;
  float area;
};

// Screen pixels covered by local of node (its scale taken whole).
float screen_area(const Node& node, Rect local) {
  const Vec3 s = node.rect().lossy_scale();
  // The absolute value keeps a mirrored layer, with one negative scale, from getting a negative
  // area and always winning as the smaller. A 200 by 50 box at scale 0.5 on both axes counts as
  // 2500 pixels.
  return std::abs(local.width * local.height * s.x * s.y);
}

std::optional<Hit> hit(const Node& node, Rect local, Vec2 screen, LogoLayer layer) {
  Vec2 p;
  // The order matters: p holds the local point only once screen_to_local has succeeded, so
  // contains comes last.
  if (!node.live() || !node.rect().screen_to_local(screen, p) || !local.contains(p))
    return std::nullopt;
  return Hit{layer, screen_area(node, local)};
}

}  // namespace

const char* logo_layer_name(LogoLayer layer) {
  return layer == LogoLayer::Emblem ? "emblem" : "text";
}

void LayerChoice::choose(Uimanager& ui, LogoLayer layer) {
  chosen_ = layer;
  // Depends on the gestures' switch as well as the layer, so the controls stay hidden when the
  // emblem is chosen with the gestures off.
  if (ui.emblem_controls)
    ui.emblem_controls->set_active(layer == LogoLayer::Emblem && ui.gestures_on());
  if (LayerMarker* marker =
          ui.layer_marker ? ui.layer_marker->get_component<LayerMarker>() : nullptr)
    marker->refresh();
}

void LayerChoice::follow(Uimanager& ui, const PressDragGestureRecognizer& press) {
  Engine* engine = ui.engine();
  const double now = engine ? engine->clock().time() : 0;
  const GestureState s = press.state();
  // A new press replaces whatever was left of the last one. Without an engine both times are 0, so
  // only the travel limit applies.
  if (s == GestureState::Began) press_ = Press{press.focus(), now};
  if (!press_) return;
  // Tested on every report, not just at the lift: a finger that goes 20 pixels out and comes back
  // has already lost its press. Exactly 16 pixels or 0.5 seconds still passes.
  if ((press.focus() - press_->at).length() > kTapTravel || now - press_->time > kTapSeconds)
    press_.reset();
  if (s == GestureState::Failed || s == GestureState::Cancelled) press_.reset();
  if (s != GestureState::Ended || !press_) return;
  // Copied before the reset destroys it. The layer is looked up where the finger went down, not
  // where it lifted.
  const Vec2 at = press_->at;
  press_.reset();
  if (auto layer = layer_at(ui, at)) choose(ui, *layer);
}

Rect LayerChoice::text_bounds(const RichTextLabel& label) {
  TextFit::Bounds b;
  for (const TextMesh& mesh : label.text_info().meshes)
    for (const Vec3& v : mesh.vertices) b.add(v.xy());
  // With no vertices, or only NaN on an axis, the bounds are still inverted infinities; an empty
  // rectangle is returned instead of an infinite negative width.
  if (b.low.x > b.high.x || b.low.y > b.high.y) return {};
  return {b.low.x, b.low.y, b.high.x - b.low.x, b.high.y - b.low.y};
}

std::optional<LogoLayer> LayerChoice::layer_at(const Uimanager& ui, Vec2 screen) {
  if (!ui.box || !ui.box->rect().contains_screen_point(screen)) return std::nullopt;
  std::optional<Hit> emblem, text;
  if (ui.mainLogo && ui.mainLogo->texture())
    emblem =
        hit(ui.mainLogo->node(), EmblemLayer::drawn_rect(*ui.mainLogo), screen, LogoLayer::Emblem);
  if (ui.maintext)
    text = hit(ui.maintext->node(), text_bounds(*ui.maintext), screen, LogoLayer::Text);
  if (!emblem) return text ? std::optional(text->layer) : std::nullopt;
  if (!text) return emblem->layer;
  // Both are under the finger: an emblem of 40000 pixels loses to a text of 9000. Only an exact
  // tie falls through to the stacking order.
  if (emblem->area != text->area) return emblem->area < text->area ? emblem->layer : text->layer;
  return ui.emblem_placement().in_front ? LogoLayer::Emblem : LogoLayer::Text;
}

}  // namespace brenvale
