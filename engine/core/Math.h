#pragma once
// Small value types for positions, rotations, colours and rectangles.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float sqrLength() const { return x * x + y * y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vec3&) const = default;
  Vec2 xy() const { return {x, y}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrLength() const { return x * x + y * y + z * z; }
  // Direction of the vector; the zero vector for one shorter than 1e-5.
  Vec3 normalized() const {
    float l = length();
    return l < 1e-5f ? Vec3{} : *this / l;
  }
  static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  // The part of v along `onto` (zero when onto is the zero vector).
  static Vec3 project(Vec3 v, Vec3 onto);
  // Angle between two directions in degrees, 0..180 (0 when either is zero).
  static float angle(Vec3 a, Vec3 b);
};

// Vectors count as equal when the squared length of their difference is below 1e-10.
inline bool nearlyEqual(Vec3 a, Vec3 b) { return (a - b).sqrLength() < 1e-10f; }
inline bool nearlyEqual(Vec2 a, Vec2 b) { return (a - b).sqrLength() < 1e-10f; }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees) {
    Vec3 a = axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation by z, then x, then y (degrees), the usual order for game editors.
  static Quat euler(Vec3 deg) {
    return axisAngle({0, 1, 0}, deg.y) * axisAngle({1, 0, 0}, deg.x) * axisAngle({0, 0, 1}, deg.z);
  }
  Quat operator*(const Quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::cross(q, v) * 2.0f;
    return v + t * w + Vec3::cross(q, t);
  }
  Quat inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0) return {};
    return {-x / n, -y / n, -z / n, w / n};
  }
  Quat normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 0) return {};
    return {x / n, y / n, z / n, w / n};
  }
  static float dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    if (d > 0.9995f) {
      return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
    }
    float th = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  // Euler angles in degrees (0..360), the inverse of euler().
  Vec3 eulerAngles() const;
  // The rotation as an angle in degrees (0..360) about a unit axis, the inverse
  // of axisAngle(); no turn gives 0 about the x axis.
  void toAngleAxis(float& degrees, Vec3& axis) const;
  // The angle in degrees (0..180) of the turn from a to b.
  static float angle(Quat a, Quat b);
  bool operator==(const Quat&) const = default;
};

// Column-major 4x4 matrix: m[col*4 + row].
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 identity() { return {}; }
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  Mat4 operator*(const Mat4& b) const;
  Vec3 transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }
  Mat4 inverse() const;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static Color lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// A half-line: origin and unit direction.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Vec3 at(float distance) const { return origin + direction * distance; }
};

// The whole number nearest to v within int's range (NaN gives 0): a
// conversion of a value out of range would be undefined.
inline int clampToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// a + b and a - b, held at int's ends instead of overflowing.
inline int saturatingAdd(int a, int b) {
  int out;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return out;
}
inline int saturatingSub(int a, int b) {
  int out;
  if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return out;
}

// Rounds halves to the even neighbour (2.5 gives 2, 3.5 gives 4), held within int's range.
inline int roundHalfEven(double v) { return clampToInt(std::nearbyint(v)); }

}  // namespace engine
