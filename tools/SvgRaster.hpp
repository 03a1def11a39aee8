// Renders an SVG document with librsvg onto a cairo picture, for the generator only (the app
// links neither). The document's viewBox is fitted to the whole picture.
#pragma once

#include <string>

#include "platform/core/Texture.hpp"

namespace brenvale::tools {

// A picture, or an error text when there is none.
struct SvgPicture {
  TexturePtr picture;
  std::string error;
};

class SvgRaster {
 public:
  // The document drawn on a transparent square of pixels x pixels, as RGBA with straight
  // alpha (transparent black where nothing is drawn).
  static SvgPicture render(const std::string& document, int pixels);
};

}  // namespace brenvale::tools
