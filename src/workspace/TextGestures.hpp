// The pinch, twist and press-and-drag on the logo text, for the editor workspace: makes the
// recognisers with their settings, ties them and their handlers to the gesture host for the
// workspace's life, and says what each report does to the text's rectangle. The handlers,
// the hint and the fade stay the workspace's. A copy (a cloned controller) is tied to
// nothing. UI thread only.
#pragma once

#include <memory>

#include "platform/core/Math.hpp"
#include "workspace/GestureLinks.hpp"

namespace brenvale {

class GestureFade;
class GestureHost;
class PinchGestureRecognizer;
class PressDragGestureRecognizer;
class TwistGestureRecognizer;
class Uimanager;

class TextGestures {
 public:
  // What a pinch may scale the text to.
  static constexpr float kSmallestScale = 0.1f;
  static constexpr float kLargestScale = 8;

  // Each makes ui's recogniser anew (the old one unlinked for good, its fade taken off) and
  // links it, with the workspace's handler, to the host.
  void make_pinch(Uimanager& ui, GestureFade& fade);
  void make_twist(Uimanager& ui, GestureFade& fade);
  void make_press_drag(Uimanager& ui, GestureFade& fade);
  // The three recognisers leave the host, their fades taken off, and the host is disabled.
  static void take_off(Uimanager& ui, GestureFade& fade);

  // What a report does to the text; each is true when its attempt fades the text from it.
  // A running pinch scales the holder (its width kept within what a pinch may reach).
  static bool pinch(Uimanager& ui, PinchGestureRecognizer& gesture);
  // A running twist turns the holder about z.
  static bool twist(Uimanager& ui, TwistGestureRecognizer& gesture);
  // A press takes the finger's offset to the text; the drag after it moves the text.
  static bool press_drag(Uimanager& ui, PressDragGestureRecognizer& gesture);

  // The screen point as a local point of the canvas's rectangle.
  static Vec2 canvas_point(const Uimanager& ui, float x, float y);
  // The engine's gesture host; null without an engine or a host.
  static GestureHost* host(const Uimanager& ui);

 private:
  template <class R, class Handler>
  void replace(Uimanager& ui, GestureFade& fade, std::shared_ptr<R>& field, std::shared_ptr<R> made,
               Handler handler);

  GestureLinks links_;
};

}  // namespace brenvale
