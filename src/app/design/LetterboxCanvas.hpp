// A canvas that keeps the portrait design whole: the reference rectangle is scaled to fit
// inside the screen and centred, so a wide or short window shows bars beside or above it
// instead of stretching the layout until the panels cover the logo.
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/ui/Canvas.hpp"

namespace brenvale {

class LetterboxCanvas : public Cloneable<LetterboxCanvas, Canvas> {
 public:
  explicit LetterboxCanvas(Vec2 reference = {480, 854}) : reference_(reference) {}
  Vec2 reference() const { return reference_; }
  // The largest scale at which the reference fits the screen; the node is centred on it.
  void fit_screen(int width, int height) override;
  // The panels parked off the design (slid out, below) must not show in the bars.
  bool clips_children() const override { return true; }
  std::string type_name() const override { return "LetterboxCanvas"; }

 private:
  Vec2 reference_;
};

}  // namespace brenvale
