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
  Rect uv_rect{0, 0, 1, 1};
  bool preserve_aspect = true;
  float corner_radius = 0;
  bool raycast_target = true;

  void draw(Renderer& renderer) const override;
  bool blocks_touches() const override { return raycast_target; }
  std::string type_name() const override { return "RawImageView"; }
  void dump(nlohmann::json& out) const override;

 private:
  TexturePtr texture_;
  Color color_{1, 1, 1, 1};
};

}  // namespace brenvale
