// The wholly covered inside of textured boxes, drawn through pixman: the texture recoloured
// once (tint and fill, premultiplied) and kept while it is drawn, then sampled bilinearly
// through the box's transform. Each pixel is sampled where the transform puts it, whatever
// part of the box is drawn, so a region drawn alone matches a whole redraw. Several threads may
// draw through one painter at once, each into its own rows of the target.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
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

  // The pixel of the screen a target's first pixel is (a target may hold a part of it).
  struct Origin {
    int x = 0, y = 0;
  };
  // Draws the box "over" the opaque RGBA target in the given pixel rectangles of the screen
  // (each wholly inside the box and the target), which may cut the box anywhere.
  void draw(Texture& target, Origin origin, const TexturedBox& box,
            const std::vector<PixelBounds>& areas);

  // Prepared copies kept at most, in bytes; the least recently drawn go first.
  static constexpr std::size_t kKeptBytes = 48u << 20;

 private:
  struct Prepared;
  // Held by each draw that uses it, so a copy put out of the kept ones by another thread's draw
  // lives on until this one is done.
  std::shared_ptr<const Prepared> prepared(const TexturedBox& box);

  std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();  // over kept_
  std::list<std::shared_ptr<const Prepared>> kept_;                     // most recently drawn first
  std::size_t kept_bytes_ = 0;
};

}  // namespace brenvale
