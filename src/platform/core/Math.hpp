// Small value types of the engine: vectors, colours, rectangles, rotations and matrices.
// World space is screen pixels with the origin at the bottom-left corner and y up.
// Euler angles are degrees, applied z first, then x, then y (as the screen designs assume).
#pragma once

#include <cmath>
#include <cstdint>

namespace brenvale {

inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.017453292f;

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec2 xy() const { return {x, y}; }
};

inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A colour of four float channels, 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(Color, Color) = default;
};

// A colour of four 8-bit channels.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(Color32, Color32) = default;
};

Color to_color(Color32 c);
Color32 to_color32(Color c);

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float x_max() const { return x + width; }
  float y_max() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x_max() && p.y >= y && p.y <= y_max(); }
  friend bool operator==(Rect, Rect) = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static Quaternion euler(Vec3 degrees);
  static Quaternion angle_axis(float degrees, Vec3 axis);
  Vec3 to_euler() const;  // each angle in [0, 360)
  Vec3 rotate(Vec3 v) const;
  friend Quaternion operator*(Quaternion a, Quaternion b);
  friend bool operator==(Quaternion, Quaternion) = default;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
};

// A 4x4 affine matrix, row-major, acting on column vectors.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Mat4 trs(Vec3 translation, Quaternion rotation, Vec3 scale);
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  Vec3 multiply_point(Vec3 p) const;
  Vec3 multiply_vector(Vec3 v) const;
  Mat4 inverse() const;  // of an affine matrix
};

inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
inline Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace brenvale
