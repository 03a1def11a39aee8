// Pictures of ours as cairo pictures, for the vector documents: texels of a texture, recoloured
// and tinted as the widgets draw them, in cairo's premultiplied native-endian ARGB.
#pragma once

#include <optional>

#include "platform/core/Math.hpp"
#include "platform/engine/render/PixelBounds.hpp"
#include "platform/engine/ui/CairoHandles.hpp"

namespace brenvale {

class Texture;

class CairoPicture {
 public:
  // Texels of tex, recoloured (BoxStyle::tinted) and multiplied by tint; null when cairo
  // cannot make the picture.
  static SurfacePtr of(const Texture& tex, PixelBounds texels, Color tint,
                       const std::optional<Color>& recolour);
  // The texels of tex that are not wholly transparent, as the smallest box around them.
  static PixelBounds covered(const Texture& tex);
};

}  // namespace brenvale
