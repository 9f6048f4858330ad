// Quaternion arithmetic and Euler conversion.
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Builds, combines and blends rotations and reads them back as Euler angles. Euler chains three
// AngleAxis turns with the quaternion product, and eulerAngles undoes that same order through
// rotation matrix entries. Angle, both slerps and eulerAngles normalize their input first, while
// rotating a vector and == use the operands as given and so need unit length. A zero axis or zero
// quaternion falls back to identity instead of dividing by zero.
float WrapDegrees(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;  // -0.00001 would otherwise read as 359.99999
  return d;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, Vector3::right());
  const Quaternion qy = AngleAxis(yDeg, Vector3::up());
  const Quaternion qz = AngleAxis(zDeg, Vector3::forward());
  // The rightmost factor turns a vector first. The formulas in eulerAngles hold for this order
  // alone, so the two must change together.
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  const Vector3 n = axis.normalized();
  // normalized() returns an exact zero for a tiny axis, so comparing with 0 is enough.
  if (n.sqrMagnitude() == 0.0f) return identity();
  // A quaternion stores half the angle: 90 degrees about up gives y = w = sin 45 = 0.7071.
  const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n == 0.0f) return identity();
  // Dividing by the squared length also inverts non-unit input: w = 2 gives 2 / 4 = 0.5.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float m = std::sqrt(Dot(q, q));
  if (m < 1e-6f) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::fabs(Dot(Normalize(a), Normalize(b)));
  // Rounding can lift d above 1, where acos returns NaN. Angles below about 0.16 degrees therefore
  // read as 0.
  if (d > 1.0f - 1e-6f) return 0.0f;
  return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {  // the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa = 1.0f - t;
  float wb = t;
  // For nearly equal rotations sinTheta approaches 0, so the linear weights stay and the final
  // Normalize restores the length. At theta = 45 degrees and t = 0.5 both weights are 0.5412.
  if (cosTheta < 0.9995f) {
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb});
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = Normalize(*this);
  // Rotation matrix entries needed for R = Ry * Rx * Rz.
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey = 0.0f;
  float ez = 0.0f;
  // m02 and m22 both carry the factor cos(x), which vanishes at 90 degrees and would leave atan2
  // with noise.
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {  // looking straight up or down: z folds into y
    ey = std::atan2(-m20, m00);
  }
  return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
          WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v' = v + 2w(u x v) + 2 u x (u x v), u the vector part.
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

bool operator==(Quaternion a, Quaternion b) {
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace engine
