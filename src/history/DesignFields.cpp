// The design's colours and vectors, read as arrays of numbers.
#include "history/DesignFields.hpp"

namespace brenvale {

void DesignFields::need(JsonReader& r, const char* key, Color& out) {
  std::array<float, 4> v{out.r, out.g, out.b, out.a};
  need<std::array<float, 4>>(r, key, v);
  out = {v[0], v[1], v[2], v[3]};
}

void DesignFields::need(JsonReader& r, const char* key, Vec2& out) {
  std::array<float, 2> v{out.x, out.y};
  need<std::array<float, 2>>(r, key, v);
  out = {v[0], v[1]};
}

void DesignFields::need(JsonReader& r, const char* key, Vec3& out) {
  std::array<float, 3> v{out.x, out.y, out.z};
  need<std::array<float, 3>>(r, key, v);
  out = {v[0], v[1], v[2]};
}

void DesignFields::need(JsonReader& r, const char* key, Quaternion& out) {
  std::array<float, 4> v{out.x, out.y, out.z, out.w};
  need<std::array<float, 4>>(r, key, v);
  out = {v[0], v[1], v[2], v[3]};
}

}  // namespace brenvale
