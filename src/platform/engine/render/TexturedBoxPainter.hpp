// The wholly covered inside of textured boxes, drawn through pixman: the texture recoloured
// once (tint and fill, premultiplied) and kept while it is drawn, then sampled bilinearly
// through the box's transform. Each pixel is sampled where the transform puts it, whatever
// part of the box is drawn, so a region drawn alone matches a whole redraw.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/render/PixelBounds.hpp"

namespace brenvale {

// A textured box as the rasteriser places it: local = inverse * (pixel - origin), with pixel
// centres at + 0.5 and rows counted from the top.
struct TexturedBox {
  const Texture* texture;
  Rect uv;  // v down
  Rect local;
  Color fill;
  std::optional<Color> tint;
  float ia, ib, ic, id;  // the inverse matrix
  float tx, ty;          // the origin in target pixels
};

class TexturedBoxPainter {
 public:
  TexturedBoxPainter();
  ~TexturedBoxPainter();
  TexturedBoxPainter(TexturedBoxPainter&&) noexcept;
  TexturedBoxPainter& operator=(TexturedBoxPainter&&) noexcept;

  // Draws the box "over" the opaque RGBA target in the given pixel rectangles (each wholly
  // inside the box), which may cut the box anywhere.
  void draw(Texture& target, const TexturedBox& box, const std::vector<PixelBounds>& areas);

  // Prepared copies kept at most, in bytes; the least recently drawn go first.
  static constexpr std::size_t kKeptBytes = 48u << 20;

 private:
  struct Prepared;
  const Prepared& prepared(const TexturedBox& box);

  std::list<Prepared> kept_;  // most recently drawn first
  std::size_t kept_bytes_ = 0;
};

}  // namespace brenvale
