// One piece of per-frame work handed to UpdateManager.
#pragma once

namespace game {

class IUpdate {
 public:
  virtual ~IUpdate() = default;

  // One step; deltaTime is the engine's scaled frame time in seconds.
  virtual void ToUpdate(float deltaTime) = 0;
  virtual bool IsFinish() = 0;
  // Called once by the loop in the frame it sees the item done.
  virtual void Finish() = 0;
};

}  // namespace game
