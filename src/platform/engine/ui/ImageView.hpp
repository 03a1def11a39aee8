// An image view: shows a sprite tinted by a colour (or a plain panel of that colour when it
// has no sprite), optionally keeping the sprite's aspect, with rounded corners, a vertical
// gradient and a border for the screen design's panels and buttons.
#pragma once

#include <optional>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class ImageView : public Cloneable<ImageView> {
 public:
  SpritePtr sprite() const { return sprite_; }
  void set_sprite(SpritePtr sprite);
  // The colour as set on the image (not its sprite's pixels).
  Color color() const { return color_; }
  void set_color(Color c);
  bool preserve_aspect() const { return preserve_aspect_; }
  void set_preserve_aspect(bool on);
  float corner_radius() const { return corner_radius_; }
  void set_corner_radius(float radius);
  // The bottom colour of a vertical gradient (the colour is the top one); none: plain.
  const std::optional<Color>& gradient_bottom() const { return gradient_bottom_; }
  void set_gradient_bottom(std::optional<Color> bottom);
  float border_width() const { return border_width_; }
  Color border_color() const { return border_color_; }
  void set_border(float width, Color color);
  // Takes touches (so what lies beneath does not).
  bool raycast_target = true;

  void draw(Renderer& renderer) const override;
  bool blocks_touches() const override { return raycast_target; }
  std::string type_name() const override { return "ImageView"; }
  void dump(nlohmann::json& out) const override;

 private:
  SpritePtr sprite_;
  Color color_{1, 1, 1, 1};
  bool preserve_aspect_ = false;
  float corner_radius_ = 0;
  std::optional<Color> gradient_bottom_;
  float border_width_ = 0;
  Color border_color_{0, 0, 0, 0};
};

// The rectangle in which a picture of the given size fits inside r, keeping its aspect.
Rect fit_aspect(Rect r, float width, float height);

}  // namespace brenvale
