// A path through points, straight or Catmull-Rom, walked at constant speed by arc length.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace tween {

enum class PathType { Linear, CatmullRom };

class Path {
 public:
  // `points` holds the start and every waypoint; `resolution` samples per segment measure the
  // length of curved segments.
  Path(std::vector<engine::Vector3> points, PathType type, int resolution = 10);

  float Length() const { return length_; }
  // The point at `fraction` (0..1, clamped) of the way, by distance travelled.
  engine::Vector3 PointAt(float fraction) const;

 private:
  engine::Vector3 SegmentPoint(int segment, float t) const;

  std::vector<engine::Vector3> points_;
  PathType type_;
  int resolution_;
  // Distance travelled at each sample, sample k at segment k / resolution_, fraction k %
  // resolution_.
  std::vector<float> lengths_;
  float length_ = 0.0f;
};

}  // namespace tween
