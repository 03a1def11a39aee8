// Hermite evaluation of keyframe curves.
#include "platform/core/KeyframeCurve.hpp"

#include <algorithm>
#include <cmath>

namespace brenvale {

// Keeps keys in time order and evaluates the curve through them. set_keys and add_key keep the
// order that the binary search in evaluate depends on. evaluate folds a time outside the keys back
// into their range by the wrap mode of that side, then blends the two keys around it.
KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) {
  set_keys(std::move(keys));
}

void KeyframeCurve::set_keys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  // Stable, so keys with equal times stay in the order given.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

std::size_t KeyframeCurve::add_key(float time, float value) {
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  it = keys_.insert(it, Keyframe{time, value, 0, 0});
  return static_cast<std::size_t>(it - keys_.begin());
}

static float wrap_time(float t, float t0, float t1, WrapMode mode) {
  float span = t1 - t0;
  if (mode == WrapMode::Clamp || span <= 0) return std::clamp(t, t0, t1);
  float u = std::fmod(t - t0, mode == WrapMode::Loop ? span : 2 * span);
  // fmod keeps the sign of t - t0, so times before the first key need one more period. With keys
  // from 0 to 2 in PingPong, -0.5 becomes 3.5, then folds to 0.5.
  if (u < 0) u += mode == WrapMode::Loop ? span : 2 * span;
  if (mode == WrapMode::PingPong && u > span) u = 2 * span - u;
  return t0 + u;
}

float KeyframeCurve::evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_[0].value;
  const float t0 = keys_.front().time, t1 = keys_.back().time;
  if (time < t0) time = wrap_time(time, t0, t1, pre_wrap);
  if (time > t1) time = wrap_time(time, t0, t1, post_wrap);
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  if (it == keys_.begin()) return keys_.front().value;
  // A time equal to the last key's finds no later key and ends here.
  if (it == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

}  // namespace brenvale
