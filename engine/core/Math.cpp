/*
 * Holds the longer rotation, vector and matrix computations. Quaternions are normalized before
 * angles are read from them, and cosines and sines are clamped before acos or asin, since rounding
 * slightly past 1 would give NaN. Degenerate input gives a fixed result instead of a division by
 * zero. Matrices are column-major throughout, so the index order in trs, the product and the
 * inverse must agree.
 */
#include "engine/core/Math.h"

namespace engine {

Vec3 Quat::eulerAngles() const {
  // Inverse of Y * X * Z.
  Quat q = normalized();
  // The sine of the x angle, equal to minus element m[9] of the matrix trs builds for this
  // rotation.
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex = std::asin(sinx);
  float ey, ez;
  // Beyond about 89.2 degrees of x, the y and z turns share nearly one axis and the usual atan2
  // arguments shrink towards zero. The other branch puts the whole combined turn into y and sets z
  // to 0.
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  }
  auto wrap = [](float deg) {
    // fmod keeps the sign, so -90 stays -90 and then becomes 270.
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle would otherwise read as almost a full turn: -0.0001 becomes 0.
    if (deg >= 359.9995f) deg = 0;
    return deg;
  };
  return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

void Quat::toAngleAxis(float& degrees, Vec3& axis) const {
  Quat q = normalized();
  // The sine of half the angle. A 90 degree turn has s and w both near 0.7071, so atan2 gives 45
  // degrees, doubled to 90.
  const float s = std::sqrt(std::max(0.0f, q.x * q.x + q.y * q.y + q.z * q.z));
  // With almost no turn the axis cannot be told from rounding noise.
  if (s < 1e-6f) {
    degrees = 0;
    axis = {1, 0, 0};
    return;
  }
  degrees = 2.0f * std::atan2(s, q.w) * kRadToDeg;
  axis = Vec3{q.x, q.y, q.z} / s;
}

float Quat::angle(Quat a, Quat b) {
  // The shorter of the two ways round: q and -q are the same rotation.
  const float d = std::fabs(dot(a.normalized(), b.normalized()));
  // The dot product is the cosine of half the turn, hence the doubling.
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Vec3 Vec3::project(Vec3 v, Vec3 onto) {
  const float n = onto.sqrLength();
  // Dividing by the squared length means onto need not be a unit vector: v (3,4,0) onto (2,0,0)
  // gives 6 / 4 = 1.5, so (3,0,0).
  return n < 1e-12f ? Vec3{} : onto * (dot(v, onto) / n);
}

float Vec3::angle(Vec3 a, Vec3 b) {
  // One square root of the product gives both lengths multiplied.
  const float n = std::sqrt(a.sqrLength() * b.sqrLength());
  if (n < 1e-12f) return 0;
  return std::acos(std::clamp(dot(a, b) / n, -1.0f, 1.0f)) * kRadToDeg;
}

// Scales first, then rotates, then translates. r must be a unit quaternion, as it is not
// normalized here.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  // Each row of four written here is one matrix column: a rotated axis times its scale, and last
  // the translation.
  out.m = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x, 0,
           2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y, 0,
           2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z, 0,
           t.x, t.y, t.z, 1};
  return out;
}

Mat4 Mat4::operator*(const Mat4& b) const {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float v = 0;
      // Row r of this matrix times column c of b, so the product applied to a point applies b
      // first.
      for (int k = 0; k < 4; ++k) v += m[k * 4 + r] * b.m[c * 4 + k];
      out.m[c * 4 + r] = v;
    }
  return out;
}

Mat4 Mat4::inverse() const {
  const auto& a = m;
  std::array<float, 16> inv;
  // These sixteen values form the adjugate, the transposed cofactors; dividing them by the
  // determinant gives the inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands the determinant along the first column, reusing four cofactors already computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // A matrix that flattens space has no inverse and yields the identity. A uniform scale of 1e-7
  // also lands here, its determinant being 1e-21.
  if (std::fabs(det) < 1e-20f) return out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

}  // namespace engine
