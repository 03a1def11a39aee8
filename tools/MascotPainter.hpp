// Draws an emblem's mascot: a game-icons.net icon as an SVG document with the emblem's
// gradient, outline and glow, rendered by librsvg at the picture's own resolution so its
// edges stay sharp. The layer covers the whole emblem square; the badge goes under it.
#pragma once

#include <string>

#include "tools/EmblemStyle.hpp"
#include "tools/IconSet.hpp"
#include "tools/SvgRaster.hpp"

namespace brenvale::tools {

class MascotPainter {
 public:
  // Reads the icon set from dir; an error text, or empty.
  std::string load(const std::filesystem::path& dir);
  const IconSet& icons() const { return icons_; }

  // The SVG document of style's mascot over the 512-unit emblem square, drawn at pixels.
  // body is the icon's paths (IconSet::body).
  std::string document(const std::string& body, const EmblemStyle& style, int pixels) const;
  // style's mascot rendered at pixels x pixels.
  SvgPicture paint(const EmblemStyle& style, int pixels) const;

  // Where the mascot's centre sits in the emblem's units (from its centre, y up): accents
  // below lift it.
  static float lift(const EmblemStyle& style);

 private:
  IconSet icons_;
};

}  // namespace brenvale::tools
