// A raw image view: shows a whole texture (or a part of it given by uv), multiplied by a
// colour, and optionally recoloured by a tint that keeps the picture's shading (BoxStyle).
#pragma once

#include <optional>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class RawImageView : public Cloneable<RawImageView> {
 public:
  TexturePtr texture() const { return texture_; }
  void set_texture(TexturePtr texture);
  Color color() const { return color_; }
  void set_color(Color c);
  // None: the picture's own colours.
  std::optional<Color> tint() const { return tint_; }
  void set_tint(std::optional<Color> tint);
  // The part of the texture shown, in texture units (0..1).
  Rect uv_rect() const { return uv_rect_; }
  void set_uv_rect(Rect uv);
  bool preserve_aspect() const { return preserve_aspect_; }
  void set_preserve_aspect(bool on);
  float corner_radius() const { return corner_radius_; }
  void set_corner_radius(float radius);
  bool raycast_target = true;

  void draw(Renderer& renderer) const override;
  bool blocks_touches() const override { return raycast_target; }
  std::string type_name() const override { return "RawImageView"; }
  void dump(nlohmann::json& out) const override;

 private:
  TexturePtr texture_;
  Color color_{1, 1, 1, 1};
  std::optional<Color> tint_;
  Rect uv_rect_{0, 0, 1, 1};
  bool preserve_aspect_ = true;
  float corner_radius_ = 0;
};

}  // namespace brenvale
