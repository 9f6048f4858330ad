// The spinning decoration.
#include "castle/scene/Rotate.h"

#include <numbers>

#include "engine/math/Quaternion.h"
#include "engine/loop/Time.h"
#include "engine/objects/Transform.h"

namespace game {

// Turns the object a little each frame.
void Rotate::Update() {
  // At speed 3, a 0.02 s frame turns it 3 * 0.02 * 180 / pi, about 3.44 degrees.
  const float degrees = speed * engine::Time::deltaTime() * 180.0f / std::numbers::pi_v<float>;
  transform().SetRotation(engine::Quaternion::AngleAxis(degrees, {0, 0, 1}) * transform().rotation());
}

}  // namespace game
