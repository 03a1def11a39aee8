// A node and its active descendants written as a vector document, SVG or PDF, through cairo's
// surfaces, placed as an off-screen render places them (an area of the screen at a scale):
// panels as paths with their gradients and borders, pictures embedded as pictures, and the
// logo text's glyphs as their outlines from the font. Each outline point goes through the quad
// its glyph is drawn with, by the two triangles the rasteriser draws it as, so a bend or a
// squeeze comes out as drawn; the fill takes the quad's colours, the outline band is a stroke.
// No text is written as text: a reader finds shapes only. Effects drawn with the glyphs
// (shadows, glows, a second outline) belong in the painting of each glyph, around its fill and
// stroke, from the same traced path.
#pragma once

#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;

enum class VectorFormat { Svg, Pdf };

// The document's bytes, or why there are none.
struct VectorDocument {
  std::string bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};

class VectorExport {
 public:
  // Larger documents are refused, as larger pictures are.
  static constexpr float kMaxSide = 16384;

  // node (its own components too) and its active descendants, area (screen pixels, origin
  // bottom-left) at scale document units a screen pixel: pixels in an SVG, points in a PDF
  // of one page. Call it after the frame's drawing, as an off-screen render.
  static VectorDocument render(Node& node, Rect area, float scale, VectorFormat format);
  // "svg" or "pdf".
  static const char* extension(VectorFormat format);
};

}  // namespace brenvale
