// Synthetic touches for hosts without fingers (the headless driver, the desktop window, tests):
// each script is the list of input events to post before each frame, one list per frame.
// Positions are screen pixels, origin bottom-left.
#pragma once

#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/Math.hpp"
#include "platform/engine/input/Touch.hpp"

namespace brenvale {

class Engine;

class GestureScript {
 public:
  using Frames = std::vector<std::vector<InputEvent>>;

  // Frames that cover the given seconds at a frame step (at least 1).
  static int frames_for(double seconds, double step = Clock::kDefaultStep);

  // Two touches on a horizontal line through `at`, `spread` pixels apart, that go down in the
  // first frame, move over `frames` frames to `scale` times that spread, and lift in the frame
  // after. The pinch begins only if spread * |scale - 1| passes its threshold.
  static Frames pinch(Vec2 at, float scale, int frames, float spread = 400, int first_id = 0);

  // Two touches `spread` pixels apart about `at` that turn by `degrees` (counter-clockwise
  // positive) over `frames` frames; more frames are used if a step would exceed 90 degrees.
  static Frames twist(Vec2 at, float degrees, int frames, float spread = 400, int first_id = 0);

  // One touch that goes down at `from`, holds still for `hold_frames` frames (so a press can
  // begin), moves to `to` over `frames` frames and lifts in the frame after.
  static Frames drag(Vec2 from, Vec2 to, int frames, int hold_frames = 1, int id = 0);

  // Posts each frame's events and runs that frame.
  static void play(Engine& engine, const Frames& frames, double step = Clock::kDefaultStep);
};

}  // namespace brenvale
