// The end timer of a particle effect: after its lifetime it tells its item that the effect
// has ended (once). The time counts from the effect's first frame.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class Transform;
}

namespace game {

class ItemAnim;

class ParitcleSystem : public engine::Component {
 public:
  float timer = 0;
  float lifetime = 5;
  bool isFinish = false;
  engine::Handle<ItemAnim> currItemAnim;

  void Enter(engine::Transform& item);

 protected:
  void Start() override { isFinish = false; }
  void Update() override;
};

}  // namespace game
