#pragma once
// Small value types of the engine: vectors, rotations, colours and rectangles.

#include <cmath>

namespace kestrin::engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3, Vec3) = default;
  // The engine's tolerant vector equality: the squared distance is below 1e-10, so float
  // noise from a template's stored values still compares equal.
  friend bool NearlyEqual(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
  }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(Vec4, Vec4) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(Quat, Quat) = default;

  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  Vec3 Rotate(Vec3 v) const {
    Quat p{v.x, v.y, v.z, 0};
    Quat r = *this * p * Inverse();
    return {r.x, r.y, r.z};
  }
  // Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(Vec3 degrees) {
    constexpr float kRad = 3.14159265358979f / 180.f;
    auto axis = [](float angle, float ax, float ay, float az) {
      float h = angle * kRad * 0.5f;
      float s = std::sin(h);
      return Quat{ax * s, ay * s, az * s, std::cos(h)};
    };
    return axis(degrees.y, 0, 1, 0) * axis(degrees.x, 1, 0, 0) * axis(degrees.z, 0, 0, 1);
  }
  // The Euler angles of the rotation, each 0 to 360, in the order Euler applies them.
  Vec3 EulerAngles() const {
    constexpr float kDeg = 180.f / 3.14159265358979f;
    float r12 = 2 * (y * z - w * x);
    float sinX = -r12 < -1 ? -1 : -r12 > 1 ? 1 : -r12;
    Vec3 e;
    e.x = std::asin(sinX) * kDeg;
    if (std::fabs(sinX) > 0.9999f) {  // looking straight up or down: z folds into y
      e.y = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kDeg;
      e.z = 0;
    } else {
      e.y = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kDeg;
      e.z = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kDeg;
    }
    auto wrap = [](float a) { return a < 0 ? a + 360 : a; };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(Rect, Rect) = default;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  bool Overlaps(Rect other) const {
    return other.xMax() >= x && other.x <= xMax() && other.yMax() >= y && other.y <= yMax();
  }
};

// A half line from `origin` along the unit vector `direction`.
struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
};

}  // namespace kestrin::engine
