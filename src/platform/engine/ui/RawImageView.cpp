// Drawing of raw image views.
#include "platform/engine/ui/RawImageView.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ImageView.hpp"

namespace brenvale {

void RawImageView::set_texture(TexturePtr texture) {
  texture_ = std::move(texture);
  changed();
}

void RawImageView::set_color(Color c) {
  color_ = c;
  changed();
}

void RawImageView::draw(Renderer& renderer) const {
  if (!texture_ || color_.a <= 0) return;
  Rect r = rect().rect();
  if (preserve_aspect)
    r = fit_aspect(r, texture_->width() * uv_rect.width, texture_->height() * uv_rect.height);
  BoxStyle st = BoxStyle::solid(color_);
  st.texture = texture_.get();
  st.uv = uv_rect;
  st.corner_radius = corner_radius;
  renderer.draw_box(rect().world_matrix(), r, st);
}

void RawImageView::dump(nlohmann::json& out) const {
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
  if (texture_) {
    out["texture"] = {texture_->width(), texture_->height()};
  } else {
    out["texture"] = nullptr;
  }
}

}  // namespace brenvale
