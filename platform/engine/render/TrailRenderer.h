// A trail behind a moving object: while emitting, it keeps the object's world positions of the
// last `time` seconds (a point each time the object has moved by `minVertexDistance`).
#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/math/Vector3.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer();
  ~TrailRenderer() override;

  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }

  // Drops every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first; out of range gives the origin.
  Vector3 GetPosition(int index) const;

 private:
  // Trails are renderers, so they keep their own list for the simulation stage.
  void Step();
  static void StepAll();
  static void ResetAll();

  struct Point {
    Vector3 position;
    float age = 0.0f;
  };
  bool emitting_ = true;
  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  std::vector<Point> points_;
};

}  // namespace engine
