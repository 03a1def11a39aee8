// Drawing of image views.
#include "platform/engine/ui/ImageView.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/Node.hpp"

namespace brenvale {

// Draws a box from a colour, an optional sprite, a gradient, rounded corners and a border, all
// stored by setters that go through set_drawn. The draw step gathers these fields into one
// BoxStyle, adds the sprite's texture and uv when there is one, and passes it on with the node's
// rectangle and world matrix. The aspect fitting is a free function, so that raw image views can
// use it too.
Rect fit_aspect(Rect r, float w, float h) {
  if (w <= 0 || h <= 0 || r.width <= 0 || r.height <= 0) return r;
  // The smaller ratio makes both sides fit: 200x100 inside 100x100 gives k = 0.5, so 100x50, moved
  // by 25 in y to centre it.
  float k = std::min(r.width / w, r.height / h);
  float fw = w * k, fh = h * k;
  return {r.x + (r.width - fw) * 0.5f, r.y + (r.height - fh) * 0.5f, fw, fh};
}

void ImageView::set_sprite(SpritePtr sprite) {
  set_drawn(sprite_, std::move(sprite));
}

void ImageView::set_color(Color c) {
  set_drawn(color_, c);
}

void ImageView::set_preserve_aspect(bool on) {
  set_drawn(preserve_aspect_, on);
}

void ImageView::set_corner_radius(float radius) {
  set_drawn(corner_radius_, radius);
}

void ImageView::set_gradient_bottom(std::optional<Color> bottom) {
  set_drawn(gradient_bottom_, bottom);
}

void ImageView::set_border(float width, Color color) {
  set_drawn(border_width_, width);
  set_drawn(border_color_, color);
}

void ImageView::draw(Renderer& renderer) const {
  bool border = border_width_ > 0 && border_color_.a > 0;
  // A transparent fill is still drawn when it has a visible border.
  if (color_.a <= 0 && !border) return;
  Rect r = rect().rect();
  BoxStyle st{color_, gradient_bottom_.value_or(color_), corner_radius_, border_width_,
              border_color_};
  const Texture* tex = sprite_ && sprite_->texture ? sprite_->texture.get() : nullptr;
  if (tex) {
    st.texture = tex;
    const Rect& sr = sprite_->rect;
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    // Sprite rectangles count y from the bottom, texture rows from the top.
    st.uv = {sr.x / tw, 1 - (sr.y + sr.height) / th, sr.width / tw, sr.height / th};
    // The aspect is that of the sprite's own rectangle, which may be a small part of the texture.
    if (preserve_aspect_) r = fit_aspect(r, sr.width, sr.height);
  }
  renderer.draw_box(rect().world_matrix(), r, st);
}

void ImageView::dump(nlohmann::json& out) const {
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
  out["preserve_aspect"] = preserve_aspect_;
  if (sprite_ && sprite_->texture) {
    out["texture"] = {sprite_->texture->width(), sprite_->texture->height()};
  } else {
    out["texture"] = nullptr;
  }
}

}  // namespace brenvale
