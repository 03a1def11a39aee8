// The software rasteriser: draws the boxes and triangles it is handed into an RGBA frame
// buffer of screen pixels; it knows no scene graph. Geometry comes in local units with a
// world matrix (orthographic: only the matrix's x and y rows matter). Every edge is anti-aliased
// from a distance field. The frame buffer's rows are stored top first; screen y counts from the
// bottom. A pixel's value depends only on the geometry drawn over it, never on the clip, so a
// region drawn again under a clip matches the same region of a whole redraw bit for bit; so
// too a frame buffer that holds only a part of the screen (all drawing keeps the screen's
// coordinates). An off-screen renderer may look at a part of the screen at a larger scale (its
// view) and keep its background transparent.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/render/DrawDigest.hpp"
#include "platform/engine/render/PixelBounds.hpp"
#include "platform/engine/render/TexturedBoxPainter.hpp"

namespace brenvale {

namespace detail {
struct BoxRaster;
struct BoxRow;
}  // namespace detail

// How a rectangle is filled: a vertical gradient (or one colour), rounded corners, a border,
// and an optional texture multiplied by the fill. A tinted texture is recoloured before that:
// each texel's brightness (its luminance) times the tint, so white takes the tint, black stays
// black and the shading between keeps its steps; the texel's alpha is kept.
struct BoxStyle {
  Color top{1, 1, 1, 1};
  Color bottom{1, 1, 1, 1};
  float corner_radius = 0;  // local units
  float border_width = 0;   // local units, drawn inside the edge
  Color border{0, 0, 0, 0};
  const Texture* texture = nullptr;
  Rect uv{0, 0, 1, 1};        // texture coordinates, v down
  std::optional<Color> tint;  // of the texture; its alpha is not used
  static BoxStyle solid(Color c) { return {c, c}; }
  // A texel recoloured by tint as above (unchanged without one).
  static Color tinted(Color texel, const std::optional<Color>& tint);
};

class Renderer {
 public:
  void resize(int width, int height);
  // A screen of width × height of which the frame buffer holds only the pixels of stored (none
  // when it is empty); nothing is drawn outside it.
  void resize(int width, int height, PixelBounds stored);
  // The screen's size.
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels the frame buffer holds: the whole screen unless resized to hold a part.
  PixelBounds stored() const { return stored_; }
  // The frame buffer: the stored pixels.
  const Texture& target() const { return target_; }
  // Makes this renderer draw into whole's frame buffer as whole draws (the same screen, stored
  // pixels, view and clear colour), within region alone, so that separate regions of one frame
  // can be drawn on several threads at once. Its clips and working memory stay its own; the
  // prepared pictures of textured boxes are whole's, shared. For an opaque target; whole must
  // neither draw nor change size until these draws are done.
  void draw_into(Renderer& whole, PixelBounds region);
  void set_clear_color(Color c) { clear_color_ = c; }
  Color clear_color() const { return clear_color_; }
  // Fills the region with the clear colour. A target that keeps alpha is cleared whole to
  // transparent black: such off-screen pictures are always drawn whole.
  void clear();

  // The target shows the screen from origin (screen pixels, bottom-left) on, scale target
  // pixels to a screen pixel: everything drawn and every clip is placed through it.
  void set_view(Vec2 origin, float scale);
  // The world matrix of something drawn, placed in the target.
  Mat4 to_target(const Mat4& world) const;
  // Keeps the alpha of what is drawn over a transparent clear (an off-screen picture with no
  // background); otherwise every pixel is opaque.
  void set_keeps_alpha(bool keeps) { keeps_alpha_ = keeps; }
  bool keeps_alpha() const { return keeps_alpha_; }

  void draw_box(const Mat4& world, Rect local, const BoxStyle& style);

  // Blends a straight-alpha colour over the pixel at (x, row) where row counts from the top.
  // Inlined whatever the compiler's measure of size: the glyphs' and edges' loops call it for
  // each pixel, and a call there costs as much as the blend.
  [[gnu::always_inline]] void blend(int x, int row, Color c) {
    if (c.a <= 0) return;
    std::uint8_t* p = pixel(x, row);
    float a = std::min(c.a, 1.0f);
    if (keeps_alpha_) return blend_over(p, c, a);
    float k = 1 - a;
    auto mix = [a, k](float src, std::uint8_t dst) {
      // NOLINTNEXTLINE(bugprone-incorrect-roundings): a mix of non-negative channels rounds half up
      return static_cast<std::uint8_t>(std::clamp(src, 0.0f, 1.0f) * 255 * a + dst * k + 0.5f);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = 255;
  }

  // Clipping by screen rectangles (origin bottom-left); nested clips intersect.
  void push_clip(Rect screen);
  void pop_clip();
  // The pixels drawing may touch now.
  PixelBounds clip_pixels() const { return clip(); }
  // The outermost clip, the part of the frame being drawn again (the whole frame unless set);
  // set it with no clip pushed.
  void set_region(PixelBounds region);
  void reset_region() { set_region(whole()); }
  PixelBounds whole() const { return {0, 0, width(), height()}; }

  // While measuring, draw calls touch no pixel: each adds the pixels it would touch (within
  // the clip) and a digest of its inputs, the clip included, to the record.
  struct Record {
    PixelBounds bounds;
    std::uint64_t digest = 0;
  };
  void set_measuring(bool on) { measuring_ = on; }
  bool measuring() const { return measuring_; }
  // Starts a record whose digest begins with seed, and ends it.
  void begin_record(std::uint64_t seed);
  Record end_record() const { return {record_bounds_, record_digest_.value()}; }
  // For drawing functions while measuring: a call that would touch the pixels of touched
  // (before clipping) from the inputs in digest.
  void measure(PixelBounds touched, const DrawDigest& inputs);

  // The pixels of an area, kept to be put back (what lies under a layer drawn over the frame).
  struct Saved {
    PixelBounds area;
    std::vector<std::uint8_t> pixels;
  };
  Saved save(PixelBounds area) const;
  void restore(const Saved& saved);

  // Pixels of a screen rectangle (origin bottom-left) as 24-bit RGB, top row first; the
  // size is truncated to whole pixels; pixels off the screen (or not stored) read black.
  TexturePtr read_pixels(Rect rect) const;
  // The frame buffer itself (RGBA, its alpha unused), handed over when it holds exactly the
  // pixels read_pixels reads for rect; none otherwise. The renderer then stores no pixels
  // until it is resized to hold some.
  std::optional<Texture> take_pixels(Rect rect);
  // The pixels read_pixels reads for rect on a screen of that height.
  static PixelBounds read_area(Rect rect, int screen_height);

 private:
  using Clip = PixelBounds;
  // The frame buffer's byte of a stored pixel, at (x, row) where row counts from the top.
  std::uint8_t* pixel(int x, int row) {
    Texture& t = buffer();
    return t.data() + static_cast<std::size_t>(row - stored_.y0) * t.stride() +
           static_cast<std::size_t>(x - stored_.x0) * 4;
  }
  const std::uint8_t* pixel(int x, int row) const {
    const Texture& t = into_ ? *into_ : target_;
    return t.data() + static_cast<std::size_t>(row - stored_.y0) * t.stride() +
           static_cast<std::size_t>(x - stored_.x0) * 4;
  }
  // What is drawn into: the frame buffer, or the one of the renderer drawn into.
  Texture& buffer() { return into_ ? *into_ : target_; }
  TexturedBoxPainter& textured() { return shared_textured_ ? *shared_textured_ : textured_; }
  // Fills pixels [x0, x1) of row y (from the top) with one colour.
  void fill_row(int y, int x0, int x1, Color c);
  // Straight-alpha "over" onto a pixel that may itself be transparent.
  static void blend_over(std::uint8_t* p, Color c, float a);
  Clip clip() const;
  // Draws the wholly covered middle of a row of an unrotated box; returns its pixel span.
  std::pair<int, int> draw_middle(const detail::BoxRaster& box, const detail::BoxRow& row, int y,
                                  int x0, int x1);
  // The wholly covered middle of a row of an unrotated textured box without a border.
  void draw_textured_span(const detail::BoxRaster& box, const detail::BoxRow& row, int y, int in0,
                          int in1);
  // Whether the wholly covered inside of a box goes through pixman: a texture under one fill
  // colour, no border, over an opaque target, not shown far smaller than it is.
  bool paints_inside(const BoxStyle& st, Rect r, float px_per_unit) const;

  Texture target_{1, 1, PixelFormat::RGBA32};
  int width_ = 1, height_ = 1;
  PixelBounds stored_{0, 0, 1, 1};
  Color clear_color_{0.06f, 0.06f, 0.09f, 1};
  std::vector<Clip> clips_;
  Clip region_{0, 0, 1, 1};
  bool measuring_ = false;
  DrawDigest record_digest_;
  PixelBounds record_bounds_;
  TexturedBoxPainter textured_;
  Texture* into_ = nullptr;  // another renderer's frame buffer, drawn into instead of target_
  TexturedBoxPainter* shared_textured_ = nullptr;
  std::vector<PixelBounds> inside_;  // the rows' covered spans of the box being drawn
  std::vector<float> column_fx_;     // texel x by screen column for the textured box being drawn
  Vec2 view_origin_{0, 0};
  float view_scale_ = 1;
  bool keeps_alpha_ = false;
};

}  // namespace brenvale
