// A castle character: walks, runs and teleports on the castle floor with a navigation agent,
// plays named animations on its animator, and runs role scripts entry by entry for a story or
// an idle action, reporting the script's end to whoever handed it over. It also keeps its
// placement in the player record, its drawing order and one speech bubble.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types/RoleType.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/math/Quaternion.h"
#include "engine/loop/Routine.h"
#include "engine/objects/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/math/Vector3.h"
#include "chapter/CDRoleAnim.h"
#include "roles/RoleStates.h"

namespace game {

class Role : public engine::Component {
 public:
  // A walk the agent cannot finish ends after its straight-line time plus this, at the target.
  static constexpr float kWalkTimeoutMargin = 3.0f;
  static constexpr float kAnimStartDelay = 0.2f;
  static constexpr float kMagicHideDelay = 0.5f;
  static constexpr float kShortMagicHideDelay = 1.0f;

  RoleType roleType = RoleType::None;
  engine::Handle<engine::Animator> selfAni;
  ArriveStatus status = ArriveStatus::none;
  engine::Handle<engine::SpriteRenderer> shadowSprite;
  float roleHeight = 1.15f;
  float roleWalkSpeed = 1.1f;
  float roleRunSpeed = 2.1f;
  float roleMoveStopDistance = 0.13f;
  engine::Handle<engine::GameObject> magicEffect;
  engine::Handle<engine::GameObject> shortMagicEffect;
  engine::Handle<engine::GameObject> footGameObject;
  engine::Handle<engine::GameObject> liningGameObject;
  std::optional<engine::AnimationClip> plotIdleAnimation;
  std::optional<engine::AnimationClip> idleActionAnimation;
  bool underMoveControl = false;
  bool underAnimControl = false;
  engine::AnimatorStateInfo animatorInfo;
  std::string controlAnimName;
  engine::Vector3 targetPosition;
  RoleStatus roleStatus = RoleStatus::none;
  bool roleRotate = false;
  float idleActionWaitTime = 5.0f;
  float moveRotateSpeed = 0.0f;
  engine::Quaternion lookAtPosition;
  // No idle action is running or waiting.
  bool isIdleActionFinish = false;
  engine::Handle<engine::GameObject> bubble;
  engine::Handle<engine::SortingGroup> selfSorting;
  int32_t plotStep = 0;
  int32_t idleStep = 0;
  RoleType underIdleControlRoleType = RoleType::None;
  std::vector<std::string> animList;
  bool hasAnimList = false;
  int32_t _animIndex = 0;
  engine::Handle<engine::NavMeshAgent> mr;

  // Scripts.
  void Run(const CDRoleAnim& config, int32_t currStep);
  void IdleRun(const std::vector<std::string>& anim, int32_t currStep, RoleType underIdleControlType);
  // Moves and animations.
  void MoveTo(engine::Vector3 target, engine::Quaternion rotation, WalkType walkType);
  void FlashTo(engine::Vector3 target, engine::Quaternion rotation);
  void PlayAnimation(const std::string& AnimName);
  void StopMove();
  void StopAni();
  void StopRoleIdleAction();
  void UpdateMagicEffect();
  // A move entry's position and final rotation.
  static engine::Vector3 GetTargetPosition(std::string_view moveString);
  static engine::Quaternion GetLookAtPosition(std::string_view moveString);

  // Control.
  void UnderPlotControl();
  void ReleasePlotControl();
  void ToggleIdleAnimationToPlot();
  void ToggleIdleAnimationToIdle();
  void FinishIdleAction() { isIdleActionFinish = true; }
  void StopIdle() { StopAllCoroutines(); }
  void SetBubble(engine::GameObject* targetBubble);
  void ClearBubble();
  // Drawing order from the height on the screen.
  void DealLayer();
  // The order of a character whose position is `screenY` pixels up the screen; its shadow
  // draws one below.
  static int DrawingOrder(float screenY) { return 10000 - static_cast<int>(std::trunc(screenY * 10.0f)); }
  void UpdateRolePosition();

  // Yaw in degrees, 0..360, of a rotation.
  static float Yaw(engine::Quaternion rotation);
  // The walking turn speed for a steering direction (dx, dz) seen from forward (fx, fz).
  static float MoveRotateSpeed(float dx, float dz, float fx, float fz);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void RunNextAnim();
  void FetchParts();
  void SetFlag(std::string_view name, bool value);
  void FireIdle();
  void ResetIdle();
  bool IdlePending() const;
  void JudgeArrive();
  void DealArrive();
  void MoveRotate();
  void RoleRotate();
  void JudgeAnimEnd();
  void DealSpecialAnimStart(const std::string& name);
  void DealSpecialAnim(const std::string& name);
  void DealPosition();
  void OverrideIdleClip(const std::optional<engine::AnimationClip>& clip);
  void CinemaClick();
  void ClickOnRole();
  void JudgeClick();
  bool PlaneHit(engine::Vector3& point) const;
  engine::Routine RoleMove(WalkType walkType);
  engine::Routine DelayStartPlayAnim(std::string name);
  engine::Routine DelayHide(engine::Handle<engine::GameObject> effect, float delay);
  engine::Routine DelaySetPlotFalse();
  engine::Routine DelayToggleIdleAnim(float wait);
  engine::Routine StartIdleAction();

  std::shared_ptr<engine::AnimatorOverrideController> override_;
  float moveElapsed_ = 0.0f;
  float moveTimeout_ = 0.0f;
};

}  // namespace game
