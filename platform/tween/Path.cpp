// Path geometry: uniform Catmull-Rom with mirrored end tangents, and an arc-length table.
#include "tween/Path.h"

#include <algorithm>
#include <utility>

namespace tween {

using engine::Vector3;

// Measures the path once at construction by adding up the chords between samples, then answers
// lookups from that table. A lookup turns the fraction into a distance, finds the sample step
// holding it by binary search, and evaluates the segment there. Table and lookup must agree on the
// steps per segment, so resolution_ is overwritten with the count really used: 1 for straight
// paths. With fewer than two points the table stays empty.
Path::Path(std::vector<Vector3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), resolution_(std::max(1, resolution)) {
  const int segments = static_cast<int>(points_.size()) - 1;
  if (segments < 1) return;
  const int steps = type_ == PathType::Linear ? 1 : resolution_;
  resolution_ = steps;
  lengths_.reserve(static_cast<std::size_t>(segments * steps + 1));
  lengths_.push_back(0.0f);
  Vector3 previous = points_.front();
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= steps; ++k) {
      const Vector3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(steps));
      length_ += Vector3::Distance(previous, p);
      lengths_.push_back(length_);
      previous = p;
    }
  }
}

Vector3 Path::SegmentPoint(int segment, float t) const {
  const Vector3& p1 = points_[static_cast<std::size_t>(segment)];
  const Vector3& p2 = points_[static_cast<std::size_t>(segment + 1)];
  if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
  const int last = static_cast<int>(points_.size()) - 1;
  // Beyond the ends the neighbour is mirrored, so the path leaves and arrives along its chord.
  const Vector3 p0 = segment > 0 ? points_[static_cast<std::size_t>(segment - 1)] : p1 + (p1 - p2);
  const Vector3 p3 =
      segment + 1 < last ? points_[static_cast<std::size_t>(segment + 2)] : p2 + (p2 - p1);
  const float t2 = t * t;
  const float t3 = t2 * t;
  // The weights reduce to p1 at t = 0 and p2 at t = 1, so the curve passes through every point.
  return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vector3 Path::PointAt(float fraction) const {
  if (points_.empty()) return Vector3::zero();
  // A single point, or points that all coincide, leave no distance to divide up.
  if (lengths_.size() < 2 || length_ <= 0.0f)
    return fraction >= 1.0f ? points_.back() : points_.front();
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  if (f >= 1.0f) return points_.back();
  const float distance = f * length_;
  // First sample at or beyond the distance; the wanted point lies in the step before it.
  const auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
  // Searching from the second entry keeps k at 1 or more, so k - 1 is valid; the upper bound
  // catches a distance beyond the last sample.
  const std::size_t k = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
      it - lengths_.begin(), static_cast<std::ptrdiff_t>(lengths_.size()) - 1));
  const float before = lengths_[k - 1];
  const float span = lengths_[k] - before;
  // Repeated points make steps of zero length.
  const float within = span > 0.0f ? (distance - before) / span : 0.0f;
  const std::size_t step = k - 1;
  // With 10 steps per segment, k = 14 means step 13: segment 1, t = (3 + within) / 10.
  const int segment = static_cast<int>(step / static_cast<std::size_t>(resolution_));
  const float t = (static_cast<float>(step % static_cast<std::size_t>(resolution_)) + within) /
                  static_cast<float>(resolution_);
  return SegmentPoint(segment, t);
}

}  // namespace tween
