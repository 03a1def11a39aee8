// A keyframe curve: keys of time, value and in/out tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys (tangents scaled by the interval), clamped at both
// ends. Curves are shared objects (std::shared_ptr); copying one copies its keys.
#pragma once

#include <memory>
#include <vector>

namespace brenvale {

struct Keyframe {
  float time = 0;
  float value = 0;
  float in_tangent = 0;
  float out_tangent = 0;
};

enum class WrapMode { Clamp, Loop, PingPong };

class KeyframeCurve {
 public:
  KeyframeCurve() = default;
  explicit KeyframeCurve(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& keys() const { return keys_; }
  std::size_t length() const { return keys_.size(); }
  const Keyframe& key(std::size_t i) const { return keys_[i]; }
  // Adds a key with zero tangents, kept in time order; returns its index.
  std::size_t add_key(float time, float value);
  void set_keys(std::vector<Keyframe> keys);

  WrapMode pre_wrap = WrapMode::Clamp;
  WrapMode post_wrap = WrapMode::Clamp;

  float evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

using CurvePtr = std::shared_ptr<KeyframeCurve>;

}  // namespace brenvale
