// The drawing pipeline of a frame: the running screen drawn into the engine's renderer, again
// only where its draw calls changed (each measured first and compared with the last drawn
// frame), then the kept layer over it, with the screen beneath kept and put back before the
// next frame is drawn. It decides and draws; when in the frame is the engine's business.
#pragma once

#include <vector>

#include "platform/core/Texture.hpp"
#include "platform/engine/render/DirtyRegion.hpp"
#include "platform/engine/render/DrawList.hpp"
#include "platform/engine/render/Renderer.hpp"

namespace brenvale {

class Component;
class Node;

class FramePainter {
 public:
  // With partial_redraw off every drawn frame is drawn whole (to check partial redraws against).
  FramePainter(Renderer& renderer, bool partial_redraw);

  // The next frame draws the whole screen again.
  void mark_dirty() { dirty_ = redraw_all_ = true; }
  // The next frame draws again where the drawing changed.
  void request_draw() { dirty_ = true; }
  // Off, nothing is drawn unless an end-of-frame task is due to read the pixels (that frame
  // draws whole). On again, the next frame draws whole.
  void set_drawing(bool on);
  // On, the frame buffer is kept for captures alone, which never hold the kept layer: it is
  // not drawn.
  void set_captures_only(bool on) { captures_only_ = on; }
  // True when the last frame drew.
  bool drew_last_frame() const { return drew_last_frame_; }
  // The rectangles the last drawn frame drew again (the whole screen for a full redraw).
  const std::vector<PixelBounds>& redrawn_last_frame() const { return redrawn_; }

  // Draws the screen under root if anything changed since the last drawn frame (live are the
  // live components: asked whether what they share changed in place, then told it will be
  // drawn) or if capture_due: an end-of-frame task will read the pixels, so it needs them
  // without the kept layer over them.
  void draw_screen(Node& root, const std::vector<Component*>& live, bool capture_due);
  // After the end-of-frame tasks of a drawn frame: the kept nodes under root over the screen,
  // which is kept where they cover it.
  void draw_kept_layer(Node& root);

  // A node drawn again into a picture of its own: area (screen pixels, origin bottom-left) at
  // scale target pixels a screen pixel, so the picture is as sharp as a screen that size.
  struct OffscreenRender {
    Rect area;
    float scale = 1;
    // A transparent background instead of the clear colour, and the node's own components
    // (its background) left out: only what is drawn over it, with its alpha.
    bool transparent = false;
  };
  // RGBA, top row first; null when the picture would have no whole pixel.
  TexturePtr render_offscreen(Node& node, const OffscreenRender& how) const;

 private:
  // What each component under root would draw, without drawing it.
  DrawList measure(Node& root);
  // Where this frame must be drawn again to show now.
  DirtyRegion damage(const DrawList& now) const;
  // Draws the components under root whose bounds in list meet the renderer's region.
  static void draw_within_region(Node& root, const DrawList& list, Renderer& renderer);
  // Clears area and draws it again: cut into bands of rows drawn on several threads at once
  // when it is large enough to gain by it (each pixel is the same whatever part is drawn).
  void redraw(Node& root, const DrawList& list, PixelBounds area);

  Renderer& renderer_;
  bool partial_redraw_;
  bool dirty_ = true;
  bool redraw_all_ = true;  // the frame buffer does not hold the last drawn frame
  bool drawing_ = true;
  bool drew_last_frame_ = false;
  bool captures_only_ = false;
  DrawList drawn_;                           // the screen as last drawn
  std::vector<Renderer::Saved> under_kept_;  // the screen where the kept layer covers it
  std::vector<PixelBounds> redrawn_;
  std::vector<Renderer> bands_;  // each draws one band of an area into renderer_'s pixels
};

}  // namespace brenvale
