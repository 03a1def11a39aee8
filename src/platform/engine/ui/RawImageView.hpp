// A raw image view: shows a whole texture (or a part of it given by uv), tinted.
#pragma once

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class RawImageView : public Cloneable<RawImageView> {
 public:
  TexturePtr texture() const { return texture_; }
  void set_texture(TexturePtr texture);
  Color color() const { return color_; }
  void set_color(Color c);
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
  Rect uv_rect_{0, 0, 1, 1};
  bool preserve_aspect_ = true;
  float corner_radius_ = 0;
};

}  // namespace brenvale
