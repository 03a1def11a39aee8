// The text warp engine: bends the logo text's glyphs along a curve, after every rebuild of
// the label's mesh, in one frame task that re-bends only when the label changed or the bend
// amount did. Wrap mode lifts and turns each glyph to follow the curve (the arc), or lays the
// text on a circle or a wave (wrap_shape); deform mode scales the heights of each glyph's
// corners by the curve (the squeeze). The geometry is GlyphWarp's.
#pragma once

#include "platform/core/KeyframeCurve.hpp"
#include "platform/engine/scene/Component.hpp"
#include "warp/GlyphWarp.hpp"

namespace brenvale {

class RichTextLabel;

class WarpTextExample : public Cloneable<WarpTextExample> {
 public:
  // The single instance, set when its node is created.
  static inline Handle<WarpTextExample> instance;

  // The label on the same node whose glyphs are bent.
  Handle<RichTextLabel> m_TextComponent;
  // The curve in force; each warp task replaces it with its own copy of wrapcurv or deform.
  CurvePtr VertexCurve = default_curve();
  // The curve of wrap mode (screen design).
  CurvePtr wrapcurv;
  // The curve of deform mode: the very curve VertexCurve holds when the screen starts.
  CurvePtr deform;
  // Vertical scale of the curve; negative turns the bend upside down.
  float CurveScale = 1;
  // true: wrap mode; false: deform mode.
  bool wraptype = true;
  // The shape of wrap mode: the arc, the circle or the wave. Like wraptype, it is picked up
  // when a warp task starts.
  WarpShape wrap_shape = WarpShape::Arc;

  // The shape in force: wrap mode's, or the squeeze in deform mode.
  WarpShape shape() const;

  // Stops every task of this component and starts a new warp task (which bends at once).
  void startcurving();
  // A new curve with a copy of the keys alone (not the end rules).
  static CurvePtr CopyAnimationCurve(const KeyframeCurve& curve);
  // The warp task.
  FrameTask WarpText();

  // The double hump: (0, 0) (0.25, 2) (0.5, 0) (0.75, 2) (1, 0), zero tangents.
  static CurvePtr default_curve();

  // Back to its start value: instance (screen reloads, tests). Done when the instance goes.
  static void reset_statics();
  ~WarpTextExample() override;

  // Bends a freshly rebuilt mesh in place with the curve, scale and mode in force (the task's,
  // the label's own at draw time, and an off-screen copy of the text's, as the layout tiles').
  void bend(RichTextLabel& label) const;

  void on_create() override;
  void on_start() override;
  std::string type_name() const override { return "WarpTextExample"; }
  void dump(nlohmann::json& out) const override;

 private:
  WarpRun text_frame(const RichTextLabel& label, WarpShape shape) const;
  void bend_character(RichTextLabel& label, int i, const Warp& warp, const WarpRun& run) const;
};

}  // namespace brenvale
