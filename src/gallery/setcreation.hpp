// A gallery tile's own chooser, for designs that bind it to a tile's button: shows the
// tile's picture in a target image view and makes the tile's file the one to share.
#pragma once

#include <string>

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class ImageView;

class setcreation : public Cloneable<setcreation> {
 public:
  // The large view (set by the design).
  Handle<ImageView> showimg;
  // The file the tile stands for; the gallery fills it on the tiles it makes.
  std::string PATH;

  // showimg takes the sprite of this tile's own image view; PATH becomes the one to share.
  void settexture();

  std::string type_name() const override { return "setcreation"; }
  void dump(nlohmann::json& out) const override;
};

}  // namespace brenvale
