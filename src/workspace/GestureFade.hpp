// The logo text's fade while a finger moves it, for the editor workspace: the recognisers
// whose running attempt faded the text, and the captures under way, which keep it opaque
// until the last of them has read the frame. The fade is on the workspace's preset `g`,
// in place, so whoever holds that preset sees it. A copy (a cloned controller) holds no
// recogniser. UI thread only.
#pragma once

#include <vector>

#include "platform/engine/gesture/GestureRecognizer.hpp"
#include "platform/engine/text/ColorGradient.hpp"

namespace brenvale {

class Uimanager;

class GestureFade {
 public:
  // The alpha of every corner of the faded text.
  static constexpr float kFaded = 0.2f;

  GestureFade() = default;
  GestureFade(const GestureFade& other) : holds_(other.holds_) {}
  GestureFade& operator=(const GestureFade&) = delete;

  // g := the text's preset, faded unless a capture holds the text opaque.
  void fade(Uimanager& ui) const;
  // g opaque again and handed back to the text; no recogniser holds the fade any more.
  void restore(Uimanager& ui);
  // A gesture's running attempt fades the text; it holds the fade until its attempt ends.
  void fade_for(Uimanager& ui, const GestureRecognizer& gesture);
  // After a handler: an attempt that ended, however it ended, makes the text opaque again
  // if it faded it (an Ended report always does).
  void end_if_over(Uimanager& ui, const GestureRecognizer& gesture);
  // For an attempt cut short without a report (its recogniser removed, the gestures off).
  void end_of(Uimanager& ui, const GestureRecognizer* gesture);
  // A capture begins: the text is opaque while any is under way. True for the first.
  bool hold_opaque(Uimanager& ui);
  // A capture has read its frame: the fade comes back after the last. True for the last.
  bool release_opaque(Uimanager& ui);
  // The workspace goes: a fade left on its preset (an object that outlives the screen: the
  // default gradient, the layout presets) is taken off.
  void let_go(ColorGradient* g) const;

 private:
  void set_alpha(Uimanager& ui, float alpha) const;
  bool holds(const GestureRecognizer* gesture) const;

  std::vector<const GestureRecognizer*> holders_;
  int holds_ = 0;
};

}  // namespace brenvale
