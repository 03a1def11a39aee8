// Drawing of raw image views.
#include "platform/engine/ui/RawImageView.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ImageView.hpp"

namespace brenvale {

// Draws a texture, or the part of it that the uv rectangle selects, as one box. The setters store
// the look through set_drawn, and draw copies it into a BoxStyle, after shrinking the rectangle to
// the picture's aspect if asked. Without a texture nothing is drawn, where an image view would
// show a plain panel.
void RawImageView::set_texture(TexturePtr texture) {
  set_drawn(texture_, std::move(texture));
}

void RawImageView::set_color(Color c) {
  set_drawn(color_, c);
}

void RawImageView::set_tint(std::optional<Color> tint) {
  set_drawn(tint_, tint);
}

void RawImageView::set_uv_rect(Rect uv) {
  set_drawn(uv_rect_, uv);
}

void RawImageView::set_preserve_aspect(bool on) {
  set_drawn(preserve_aspect_, on);
}

void RawImageView::set_corner_radius(float radius) {
  set_drawn(corner_radius_, radius);
}

void RawImageView::draw(Renderer& renderer) const {
  if (!texture_ || color_.a <= 0) return;
  Rect r = rect().rect();
  // The aspect is that of the part shown: a 200x100 texture with a uv width of 0.5 and full height
  // counts as 100x100.
  if (preserve_aspect_)
    r = fit_aspect(r, texture_->width() * uv_rect_.width, texture_->height() * uv_rect_.height);
  BoxStyle st = BoxStyle::solid(color_);
  st.texture = texture_.get();
  st.uv = uv_rect_;
  st.tint = tint_;
  st.corner_radius = corner_radius_;
  renderer.draw_box(rect().world_matrix(), r, st);
}

void RawImageView::dump(nlohmann::json& out) const {
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
  out["tint"] = tint_ ? nlohmann::json{tint_->r, tint_->g, tint_->b} : nlohmann::json(nullptr);
  if (texture_) {
    out["texture"] = {texture_->width(), texture_->height()};
  } else {
    out["texture"] = nullptr;
  }
}

}  // namespace brenvale
