// What the board, its rules and the level flow ask of the level's heads-up display: counters to
// refresh, where flights end or start, the bonus-phase switches. The game scene's display
// (GameSceneUIManager) is the one and registers itself when it wakes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/types/DropType.h"
#include "core/hooks/RegisteredHook.h"
#include "engine/animation/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

namespace game {

class LevelDisplay : public RegisteredHook<LevelDisplay> {
 public:
  static constexpr const char* kHookName = "LevelDisplay";

  virtual ~LevelDisplay() = default;

  // Builds one counter per target of tarArray (entry 0 unread).
  virtual void InitTargetInfo(const std::vector<int32_t>& tarArray) = 0;
  // Shows every target's count; true when every target is done.
  virtual bool UpdateTargetNum() = 0;
  // World position of the coin counter's target.
  virtual engine::Vector3 GetGoldEndPos() const = 0;
  // The level number, shown or hidden (a tournament shows none).
  virtual void SetLevelText(int32_t level) = 0;
  virtual void ShowLevelText(bool shown) = 0;
  // Shows the moves left, never below 0.
  virtual void SetMoveText(int32_t move) = 0;
  // Lays the booster slots out again.
  virtual void ShowItem() = 0;
  // World position of the target icon at `index` (positions as in tarIDArray).
  virtual engine::Vector3 GetCollectEndPos(int32_t index) const = 0;
  // World position where skill power flies to.
  virtual engine::Vector3 GetSkillCollectEndPos() const = 0;
  // From targets to coins at the start of the bonus phase.
  virtual void ActiveCoinAndBookGrid(bool active) = 0;
  // Coins counted during the bonus phase.
  virtual void UpdateCoinNumInGameScene(int32_t num) = 0;
  // The tap-to-skip prompt of the bonus phase.
  virtual void SetisCanSkipFinish(bool value) = 0;
  // A booster touch of the level controller: the booster is disarmed.
  virtual void DropUsed(DropType type, bool isSuccessful) = 0;
  // The display's own place, where a flight with no start point of its own begins.
  virtual engine::Transform& DisplayTransform() = 0;
  virtual const engine::Transform& DisplayTransform() const = 0;
  // Where a point of the display lies in the world the board flies in (depth 0). A display
  // transform's own position is in screen points, far off the board's world units.
  virtual engine::Vector3 WorldPositionOf(const engine::Transform& point) const = 0;

  // The skill-book figure beside the gauge; the board's render side opens and closes it.
  engine::Handle<engine::Animator> AnimBook;
  engine::Handle<engine::Text> moveText;
  engine::Handle<engine::GameObject> SkillRoot;
  engine::Handle<engine::Transform> flyBombStartFlyPos;
  engine::Handle<engine::Transform> VHBombStartFlyPos;
  engine::Handle<engine::Transform> AreaBombStartFlyPos;
  engine::Handle<engine::Transform> ColorBombStartFlyPos;
};

}  // namespace game
