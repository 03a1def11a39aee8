// Rotation and matrix arithmetic for the value types of Math.hpp.
#include "platform/core/Math.hpp"

#include <algorithm>

namespace brenvale {

// Converts colours between bytes and floats, and builds, combines and inverts rotations and affine
// transforms. Quaternion::euler multiplies three angle_axis turns and to_euler takes them apart
// again. Mat4::trs gets its columns by rotating the unit axes, and inverse relies on
// multiply_vector to carry the translation back.
Color to_color(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Channels outside 0 to 1 saturate: 1.2 gives 255, while 0.5 gives 127.5 + 0.5 = 128.
static std::uint8_t to_byte(float v) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped to >= 0, where + 0.5 rounds half up
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Color32 to_color32(Color c) {
  return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion Quaternion::angle_axis(float degrees, Vec3 axis) {
  float len = axis.length();
  if (len == 0) return {};
  float half = degrees * kDeg2Rad * 0.5f;
  // Dividing by the length normalises the axis, so callers may pass one of any non-zero length; a
  // zero axis has already returned the identity.
  float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz.
  return angle_axis(d.y, {0, 1, 0}) * angle_axis(d.x, {1, 0, 0}) * angle_axis(d.z, {0, 0, 1});
}

static float wrap_degrees(float a) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

Vec3 Quaternion::to_euler() const {
  // Inverse of euler() for the y-x-z product.
  float sinx = 2 * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  // With x at 90 degrees either way, y and z turn about the same line and only their combination
  // can be recovered. z is set to 0 and y takes the whole turn: euler({90, 30, 10}) comes back as
  // about (90, 20, 0).
  if (std::fabs(sinx) > 0.99999f) {
    ex = std::copysign(90.0f, sinx);
    ey = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z)) * kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinx) * kRad2Deg;
    ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * kRad2Deg;
  }
  return {wrap_degrees(ex), wrap_degrees(ey), wrap_degrees(ez)};
}

Vec3 Quaternion::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  // Short form of q * v * inverse(q), which holds only for a quaternion of unit length.
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Mat4 Mat4::trs(Vec3 t, Quaternion q, Vec3 s) {
  // Starts as the identity, so the bottom row is already 0, 0, 0, 1.
  Mat4 r;
  Vec3 cx = q.rotate({1, 0, 0}) * s.x;
  Vec3 cy = q.rotate({0, 1, 0}) * s.y;
  Vec3 cz = q.rotate({0, 0, 1}) * s.z;
  r.m[0][0] = cx.x, r.m[1][0] = cx.y, r.m[2][0] = cx.z;
  r.m[0][1] = cy.x, r.m[1][1] = cy.y, r.m[2][1] = cy.z;
  r.m[0][2] = cz.x, r.m[1][2] = cz.y, r.m[2][2] = cz.z;
  r.m[0][3] = t.x, r.m[1][3] = t.y, r.m[2][3] = t.z;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float v = 0;
      // Row times column, so a * b applied to a point applies b first, then a.
      for (int k = 0; k < 4; ++k) v += a.m[i][k] * b.m[k][j];
      r.m[i][j] = v;
    }
  return r;
}

Vec3 Mat4::multiply_point(Vec3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Mat4::multiply_vector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::inverse() const {
  // Invert the 3x3 part, then the translation.
  const float(&a)[4][4] = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
              a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Mat4 r;
  // A matrix that flattens space, such as one with a zero scale, has no inverse; the identity is
  // returned instead.
  if (det == 0) return r;
  float k = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * k;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * k;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * k;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
  Vec3 t{a[0][3], a[1][3], a[2][3]};
  // Undoing p' = A * p + t gives p = inverse(A) * p' - inverse(A) * t. With scale 2 and
  // translation 6, the new translation is -3.
  Vec3 it = r.multiply_vector(t);
  r.m[0][3] = -it.x, r.m[1][3] = -it.y, r.m[2][3] = -it.z;
  return r;
}

}  // namespace brenvale
