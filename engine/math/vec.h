#pragma once
// Two-, three- and four-component float vectors and the 2-D vector functions.

struct TVec2 {
  float x = 0.0f;
  float y = 0.0f;

  TVec2() = default;
  TVec2(float x_, float y_) : x(x_), y(y_) {}

  TVec2 operator+(const TVec2& o) const { return {x + o.x, y + o.y}; }
  TVec2 operator-(const TVec2& o) const { return {x - o.x, y - o.y}; }
  TVec2& operator+=(const TVec2& o) { x += o.x; y += o.y; return *this; }
  TVec2& operator-=(const TVec2& o) { x -= o.x; y -= o.y; return *this; }
  TVec2 Add(float dx, float dy) const { return {x + dx, y + dy}; }
  TVec2 Sub(float dx, float dy) const { return {x - dx, y - dy}; }
  TVec2 operator*(float s) const { return {x * s, y * s}; }
  TVec2 operator/(float s) const { return {x / s, y / s}; }
  TVec2& operator*=(float s) { x *= s; y *= s; return *this; }
  TVec2& operator/=(float s) { x /= s; y /= s; return *this; }
  bool operator==(const TVec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TVec2& o) const { return x != o.x || y != o.y; }
};

struct TVec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  TVec3() = default;
  TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit TVec3(const TVec2& v) : x(v.x), y(v.y), z(0.0f) {}

  TVec3 operator+(const TVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  TVec3 operator-(const TVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  TVec3& operator+=(const TVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  TVec3& operator-=(const TVec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  TVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  TVec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  TVec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  TVec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

struct TVec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  TVec4() = default;
  TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit TVec4(const TVec2& v) : x(v.x), y(v.y), z(0.0f), w(1.0f) {}
  explicit TVec4(const TVec3& v) : x(v.x), y(v.y), z(v.z), w(1.0f) {}

  TVec4 operator+(const TVec4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  TVec4 operator-(const TVec4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  TVec4& operator+=(const TVec4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  TVec4& operator-=(const TVec4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  TVec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  TVec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  TVec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  TVec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

// (x² + y²) to the power 0.5.
float Vec2Length(const TVec2& v);
// Divides v by its length in place and returns it; a vector shorter than 1 (its
// length truncates to 0) is left unchanged.
TVec2 Vec2Normalize(TVec2& v);
// Angle in [0, 2π] of the normalised vector, from acos of its x. A vector along +x
// gives 2π, not 0, and vectors shorter than 1 are not normalised first.
float Vec2Angle(const TVec2& v);
// Rotates v in place the way TMatrix4::Rotate(angle) turns a point.
void RotateVec2(TVec2& v, float angle);
