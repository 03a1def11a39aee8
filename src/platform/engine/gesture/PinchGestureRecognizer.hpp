// The pinch: two fingers moving apart or together. It begins once their spread has changed by
// the movement threshold; each report then carries the spread's ratio to the last report's.
#pragma once

#include "platform/engine/gesture/GestureRecognizer.hpp"

namespace brenvale {

class PinchGestureRecognizer : public GestureRecognizer {
 public:
  // Two touches; movement threshold 0.15 units of spread; fingers kept on end or fail.
  PinchGestureRecognizer();

  // Spread now over spread at the previous report (1 at Began, Ended and the like). From
  // Began on, the Executing multipliers multiply up to the spread's ratio to where the
  // measurement started, threshold movement included.
  float scale_multiplier() const { return scale_multiplier_; }

 private:
  void rebase() override;
  Verdict evaluate() override;
  void on_begin() override;
  bool measure() override;
  void clear_values() override { scale_multiplier_ = 1; }

  bool measurable() const { return tracked().size() >= 2; }
  float spread() const;

  float scale_multiplier_ = 1;
  float start_spread_ = 0;
  float last_spread_ = 0;
};

}  // namespace brenvale
