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
  bool preserve_aspect = false;
  float corner_radius = 0;
  std::optional<Color> gradient_bottom;  // bottom colour of a vertical gradient
  float border_width = 0;
  Color border_color{0, 0, 0, 0};
  // Takes touches (so what lies beneath does not).
  bool raycast_target = true;

  void draw(Renderer& renderer) const override;
  bool blocks_touches() const override { return raycast_target; }
  std::string type_name() const override { return "ImageView"; }
  void dump(nlohmann::json& out) const override;

 private:
  SpritePtr sprite_;
  Color color_{1, 1, 1, 1};
};

// The rectangle in which a picture of the given size fits inside r, keeping its aspect.
Rect fit_aspect(Rect r, float width, float height);

}  // namespace brenvale
