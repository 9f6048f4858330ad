// Base of the 2D colliders: shapes in the object's x-y plane that point queries, 2D ray casts
// (Physics2D) and pointer events (MouseHandler) find.
#pragma once

#include <optional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset) { offset_ = offset; }
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  // Whether the world point lies inside the shape (edges count as inside).
  virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
  // Distance along a unit direction to where a ray first touches the shape: 0 when it starts
  // inside, nothing when it misses within maxDistance.
  virtual std::optional<float> Cast(Vector2 origin, Vector2 direction, float maxDistance) const = 0;

  // Engine-internal: every enabled 2D collider on an active object whose layer is in the mask,
  // front first (lowest world z), then in the order they were made.
  static std::vector<Collider2D*> Candidates(int layerMask);

 private:
  Vector2 offset_;
  bool isTrigger_ = false;
};

}  // namespace engine
