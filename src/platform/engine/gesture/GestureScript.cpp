// Finger paths for the synthetic gestures.
#include "platform/engine/gesture/GestureScript.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

namespace {

// Where each finger is at a fraction (0 to 1) of the gesture.
using FingerPaths = std::function<std::vector<Vec2>(float fraction)>;

InputEvent touch_event(InputEvent::Kind kind, int id, Vec2 position) {
  InputEvent e;
  e.kind = kind;
  e.touch_id = id;
  e.position = position;
  return e;
}

std::vector<InputEvent> all_fingers(InputEvent::Kind kind, const std::vector<Vec2>& at,
                                    int first_id) {
  std::vector<InputEvent> out;
  // Finger i keeps the id first_id + i in its down, move and up events, which is what ties them
  // into one touch.
  for (std::size_t i = 0; i < at.size(); ++i)
    out.push_back(touch_event(kind, first_id + static_cast<int>(i), at[i]));
  return out;
}

// Down, `hold` still frames, `frames` moving frames, then up where the paths end.
GestureScript::Frames script(const FingerPaths& paths, int frames, int hold, int first_id) {
  // At least one moving frame, so the fraction below never divides by zero and the last move lands
  // exactly on 1. With 10 frames and a hold of 1 the script has 13 lists: down, hold, ten moves,
  // up.
  frames = std::max(1, frames);
  GestureScript::Frames out;
  out.push_back(all_fingers(InputEvent::Kind::TouchDown, paths(0), first_id));
  for (int i = 0; i < std::max(0, hold); ++i) out.emplace_back();
  for (int i = 1; i <= frames; ++i) {
    const float fraction = static_cast<float>(i) / static_cast<float>(frames);
    out.push_back(all_fingers(InputEvent::Kind::TouchMove, paths(fraction), first_id));
  }
  out.push_back(all_fingers(InputEvent::Kind::TouchUp, paths(1), first_id));
  return out;
}

}  // namespace

int GestureScript::frames_for(double seconds, double step) {
  // Written as a negation so that a NaN step is caught as well as zero and negative ones.
  if (!(step > 0)) return 1;
  // Rounded, not truncated: 0.6 / 0.1 comes out just under 6 in floating point and would otherwise
  // lose a frame.
  return std::max(1, static_cast<int>(std::lround(seconds / step)));
}

GestureScript::Frames GestureScript::pinch(Vec2 at, float scale, int frames, float spread,
                                           int first_id) {
  const auto paths = [=](float fraction) {
    // The spread changes linearly: 400 pixels at scale 1.5 is 500 halfway (half = 250) and 600 at
    // the end.
    const float half = spread * (1 + (scale - 1) * fraction) * 0.5f;
    return std::vector<Vec2>{at - Vec2{half, 0}, at + Vec2{half, 0}};
  };
  return script(paths, frames, 0, first_id);
}

GestureScript::Frames GestureScript::twist(Vec2 at, float degrees, int frames, float spread,
                                           int first_id) {
  // The twist recogniser reads the shortest turn between updates, so a step over 180 degrees would
  // count backwards. A turn of 200 degrees gets at least 3 frames, about 67 degrees each.
  frames = std::max(frames, static_cast<int>(std::ceil(std::abs(degrees) / 90.0f)));
  const auto paths = [=](float fraction) {
    const float a = degrees * fraction * kDeg2Rad;
    const Vec2 arm = Vec2{std::cos(a), std::sin(a)} * (spread * 0.5f);
    return std::vector<Vec2>{at - arm, at + arm};
  };
  return script(paths, frames, 0, first_id);
}

GestureScript::Frames GestureScript::drag(Vec2 from, Vec2 to, int frames, int hold_frames, int id) {
  const auto paths = [=](float fraction) {
    return std::vector<Vec2>{from + (to - from) * fraction};
  };
  return script(paths, frames, hold_frames, id);
}

void GestureScript::play(Engine& engine, const Frames& frames, double step) {
  // An empty list still runs its frame, which is how hold frames let time pass for a press.
  for (const auto& events : frames) {
    for (const InputEvent& e : events) engine.post_input(e);
    engine.frame(step);
  }
}

}  // namespace brenvale
