// A node and its active descendants written as a vector document, SVG or PDF, through cairo's
// surfaces, placed as an off-screen render places them (an area of the screen at a scale):
// panels as paths with their gradients and borders, pictures embedded as pictures, and the
// logo text's glyphs as their outlines from the font. Each outline point goes through the quad
// its glyph is drawn with, by the two triangles the rasteriser draws it as, so a bend or a
// squeeze comes out as drawn; the fill takes the quad's colours, the outline band is a stroke.
// No text is written as text: a reader finds shapes only. The text's effects lie under it,
// drawn from the same traced paths where a shape has their edge (a second outline, a hard
// shadow, the extrusion's steps); what fades (a glow, a soft shadow) or is translucent is the
// picture's own pixels at the document's scale.
#pragma once

#include <string>

#include "platform/core/Math.hpp"
#include "platform/core/Result.hpp"

namespace brenvale {

class Node;

enum class VectorFormat { Svg, Pdf };

class VectorExport {
 public:
  // Larger documents are refused, as larger pictures are.
  static constexpr float kMaxSide = 16384;

  // node (its own components too) and its active descendants, area (screen pixels, origin
  // bottom-left) at scale document units a screen pixel: pixels in an SVG, points in a PDF
  // of one page: the document's bytes. Call it after the frame's drawing, as an off-screen
  // render.
  static Result<std::string> render(Node& node, Rect area, float scale, VectorFormat format);
  // "svg" or "pdf".
  static const char* extension(VectorFormat format);
};

}  // namespace brenvale
