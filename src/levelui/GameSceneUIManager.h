// The level's heads-up display: so far what the board's pieces ask of it.
#pragma once

#include "core/DropType.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

namespace game {

class GameSceneUIManager : public engine::Component {
 public:
  // The game scene's display; null in the other scenes.
  static GameSceneUIManager* Instance() { return instance.get(); }

  // Shows every target's count.
  void UpdateTargetNum();
  // World position of the coin counter's target.
  engine::Vector3 GetGoldEndPos() const;
  // A booster touch of the level controller: the booster is disarmed.
  void DropUsed(DropType type, bool isSuccessful);

  // The skill-book figure beside the gauge; the board's render side opens and closes it.
  engine::Handle<engine::Animator> AnimBook;

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<GameSceneUIManager> instance;
};

}  // namespace game
